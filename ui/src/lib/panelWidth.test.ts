import { describe, expect, it } from 'vitest';
import { clampPanelWidth, recordedPanelWidth } from './panelWidth';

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

describe('recordedPanelWidth', () => {
  it.each([
    ['more than half the window is kept', 897, 1280, 897],
    ['up to the editor’s room is kept', 1040, 1280, 1040],
    ['past it, the editor keeps its room', 1041, 1280, 1040],
    ['wider than the window', 1500, 1280, 1040],
    ['below the panel’s minimum is kept (the panel draws at its minimum)', 40, 1280, 40],
    ['in a window with no room for both, the panel’s minimum', 900, 400, 180],
  ])('%s', (_, width, windowWidth, expected) => {
    expect(recordedPanelWidth(width, windowWidth)).toBe(expected);
  });
});
