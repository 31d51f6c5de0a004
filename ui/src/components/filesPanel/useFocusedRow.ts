import { useEffect, useState } from 'react';

const ROW_SELECTOR = '[data-testid^="file-item-"], [data-testid^="folder-item-"]';

function rowIdOf(target: EventTarget | null): string | null {
  const row = target instanceof Element ? target.closest<HTMLElement>(ROW_SELECTOR) : null;
  return row?.dataset.testid?.replace(/^(file|folder)-item-/, '') ?? null;
}

/** The id of the row that holds the focus inside `scroller` (the row itself or its rename field), or null. */
export function useFocusedRow(scroller: HTMLElement | null): string | null {
  const [focused, setFocused] = useState<string | null>(null);
  useEffect(() => {
    const element = scroller;
    if (!element) return;
    const onIn = (e: FocusEvent) => setFocused(rowIdOf(e.target));
    const onOut = (e: FocusEvent) => {
      if (!(e.relatedTarget instanceof Node && element.contains(e.relatedTarget))) setFocused(null);
    };
    element.addEventListener('focusin', onIn);
    element.addEventListener('focusout', onOut);
    return () => {
      element.removeEventListener('focusin', onIn);
      element.removeEventListener('focusout', onOut);
    };
  }, [scroller]);
  return focused;
}
