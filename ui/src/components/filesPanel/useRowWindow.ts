import { useScrollWindow } from '@/hooks/useScrollWindow';
import { ROW_HEIGHT, TREE_PADDING } from './rowStyle';
import { visibleRange, type LineRange } from './rowWindow';

function rangeOf(scroller: HTMLElement): LineRange {
  // Before the first layout (and where there is none) the window's height stands in for the view's.
  const height = scroller.clientHeight || window.innerHeight;
  return visibleRange(Math.max(0, scroller.scrollTop - TREE_PADDING), height, ROW_HEIGHT);
}

const initialRange = () => visibleRange(0, window.innerHeight, ROW_HEIGHT);

/**
 * The lines of the tree to draw: those near the visible part of `scroller`, kept up to date as it
 * scrolls or changes its size. A scroll draws its new rows before the frame is painted.
 */
export function useRowWindow(scroller: HTMLElement | null): LineRange {
  return useScrollWindow(scroller, rangeOf, initialRange);
}

/** Scrolls `scroller` the least that shows the whole row at `line`. */
export function scrollLineIntoView(scroller: HTMLElement | null, line: number): void {
  if (!scroller || line < 0) return;
  const top = TREE_PADDING + line * ROW_HEIGHT;
  const height = scroller.clientHeight;
  if (top < scroller.scrollTop) scroller.scrollTop = top;
  else if (height > 0 && top + ROW_HEIGHT > scroller.scrollTop + height) scroller.scrollTop = top + ROW_HEIGHT - height;
}
