import { describe, expect, it } from 'vitest';
import { clampPanelWidth } from './panelWidth';

describe('clampPanelWidth', () => {
  it.each([
    ['inside the bounds', 300, 1000, 300],
    ['below the minimum', 120, 1000, 180],
    ['above half the window', 620, 1000, 500],
    ['at half the window', 500, 1000, 500],
    ['in a window narrower than 360 px the upper bound wins', 100, 300, 150],
  ])('%s', (_, width, windowWidth, expected) => {
    expect(clampPanelWidth(width, windowWidth)).toBe(expected);
  });
});
