import { useLayoutEffect, useState } from 'react';
import { flushSync } from 'react-dom';

/** Items [first, last) of a list to draw. */
export interface ItemRange {
  first: number;
  last: number;
}

const sameRange = (a: ItemRange, b: ItemRange) => a.first === b.first && a.last === b.last;

/**
 * The items of a long list to draw: those near the visible part of `scroller`, worked out by
 * `rangeOf` (a function that keeps its identity), kept up to date as it scrolls or changes its
 * size. A scroll draws its new items before the frame is painted.
 */
export function useScrollWindow(
  scroller: HTMLElement | null,
  rangeOf: (scroller: HTMLElement) => ItemRange,
  initial: () => ItemRange,
): ItemRange {
  const [range, setRange] = useState<ItemRange>(initial);
  useLayoutEffect(() => {
    const element = scroller;
    if (!element) return;
    const update = () => {
      const next = rangeOf(element);
      setRange((last) => (sameRange(last, next) ? last : next));
    };
    const onScroll = () => flushSync(update);
    update();
    element.addEventListener('scroll', onScroll, { passive: true });
    const resize = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    resize?.observe(element);
    return () => {
      element.removeEventListener('scroll', onScroll);
      resize?.disconnect();
    };
  }, [scroller, rangeOf]);
  return range;
}
