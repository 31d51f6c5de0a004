import { describe, expect, it } from 'vitest';
import { dropDownBounds, menuMaxHeight, menuPosition } from './popupPlacement';

const view = { width: 1280, height: 800 };
const menu = { width: 180, height: 200 };

describe('menuPosition', () => {
  it.each([
    ['at the pointer when it fits', 100, 100, menu, { left: 100, top: 100 }],
    ['above the pointer near the bottom', 100, 750, menu, { left: 100, top: 550 }],
    ['left of the pointer near the right edge', 1200, 100, menu, { left: 1020, top: 100 }],
    ['up and left in the bottom right corner', 1270, 790, menu, { left: 1090, top: 590 }],
    ['ending right at the margin', 1096, 596, menu, { left: 1096, top: 596 }],
    ['against the far edge when neither side has room', 100, 500, { width: 180, height: 700 }, { left: 100, top: 96 }],
    ['at the margin when taller than the window', 100, 500, { width: 180, height: 900 }, { left: 100, top: 4 }],
  ])('%s', (_, x, y, size, expected) => {
    expect(menuPosition(x, y, size, view)).toEqual(expected);
  });

  it('lets a menu be as tall as the window less its margins', () => {
    expect(menuMaxHeight(800)).toBe(792);
  });
});

describe('dropDownBounds', () => {
  it.each([
    ['under a toggle at the right edge of a 1280×800 window', 1280, 74, { maxWidth: 1276, maxHeight: 722 }],
    ['under a toggle further in', 900, 74, { maxWidth: 896, maxHeight: 722 }],
    ['in a window too small for any list', 2, 900, { maxWidth: 0, maxHeight: 0 }],
  ])('%s', (_, right, top, expected) => {
    expect(dropDownBounds(right, top, 800)).toEqual(expected);
  });
});
