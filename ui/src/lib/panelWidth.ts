export const MIN_PANEL_WIDTH = 180;
export const MAX_PANEL_FRACTION = 0.5;

/**
 * The files panel's width while the splitter is dragged: at least the minimum, then at most half
 * the window, so the upper bound wins in a window narrower than twice the minimum.
 */
export function clampPanelWidth(width: number, windowWidth: number): number {
  return Math.min(Math.max(width, MIN_PANEL_WIDTH), windowWidth * MAX_PANEL_FRACTION);
}
