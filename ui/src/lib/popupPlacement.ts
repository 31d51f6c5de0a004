// Where a popup of the page goes so that all of it stays inside the window.

/** The space kept between a popup and the window's edges. */
export const WINDOW_MARGIN = 4;

export interface Size {
  width: number;
  height: number;
}

/**
 * The top-left corner of a menu opened at the pointer: at the pointer when it fits there; else
 * on the other side of the pointer when it fits there; else against the window's far edge. A
 * menu larger than the window starts at its margin, and `menuMaxHeight` lets it scroll.
 */
export function menuPosition(x: number, y: number, menu: Size, view: Size): { left: number; top: number } {
  return { left: alongAxis(x, menu.width, view.width), top: alongAxis(y, menu.height, view.height) };
}

function alongAxis(pointer: number, extent: number, room: number): number {
  if (pointer + extent <= room - WINDOW_MARGIN) return pointer;
  if (pointer - extent >= WINDOW_MARGIN) return pointer - extent;
  return Math.max(WINDOW_MARGIN, room - WINDOW_MARGIN - extent);
}

/** The tallest a menu may be: the window's height less a margin at either end. */
export function menuMaxHeight(viewHeight: number): number {
  return Math.max(0, viewHeight - 2 * WINDOW_MARGIN);
}

/**
 * The largest box of a list dropped down from `top` whose right edge stays at `right`: it ends
 * a margin above the window's bottom and a margin inside its left edge.
 */
export function dropDownBounds(right: number, top: number, viewHeight: number): { maxWidth: number; maxHeight: number } {
  return {
    maxWidth: Math.max(0, right - WINDOW_MARGIN),
    maxHeight: Math.max(0, viewHeight - top - WINDOW_MARGIN),
  };
}
