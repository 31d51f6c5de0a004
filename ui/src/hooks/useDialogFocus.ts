import { useLayoutEffect, type RefObject } from 'react';
import { focusedElement, giveFocusBack, keepTabInside } from '@/commands/focusKeeping';

/**
 * While the dialog is shown its panel has the keyboard: it takes the focus when it opens, Tab
 * stays inside it, and the focus goes back where it was when it closes.
 */
export function useDialogFocus(panelRef: RefObject<HTMLElement>): void {
  useLayoutEffect(() => {
    const panel = panelRef.current;
    if (!panel) return;
    const returnTo = focusedElement();
    panel.focus({ preventScroll: true });
    const onKeyDown = (event: KeyboardEvent) => keepTabInside(panel, event);
    panel.addEventListener('keydown', onKeyDown);
    return () => {
      panel.removeEventListener('keydown', onKeyDown);
      giveFocusBack(returnTo);
    };
  }, [panelRef]);
}
