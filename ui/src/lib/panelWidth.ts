export const MIN_PANEL_WIDTH = 180;
export const MAX_PANEL_FRACTION = 0.5;
/** The least room a recorded panel width leaves beside the panel, for the splitter and the editor. */
export const MIN_EDITOR_ROOM = 240;

/**
 * The files panel's width while the splitter is dragged: at least the minimum, then at most half
 * the window, so the upper bound wins in a window narrower than twice the minimum.
 */
export function clampPanelWidth(width: number, windowWidth: number): number {
  return Math.min(Math.max(width, MIN_PANEL_WIDTH), windowWidth * MAX_PANEL_FRACTION);
}

/**
 * A width from a workspace or the session, used as recorded: it is cut only where it would leave
 * the editor less than its room (a width from a wider screen, say), and then to no less than the
 * panel's own minimum.
 */
export function recordedPanelWidth(width: number, windowWidth: number): number {
  return Math.min(width, Math.max(windowWidth - MIN_EDITOR_ROOM, MIN_PANEL_WIDTH));
}
