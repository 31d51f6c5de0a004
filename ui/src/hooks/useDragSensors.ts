import { KeyboardSensor, PointerSensor, useSensor, useSensors } from '@dnd-kit/core';
import { sortableKeyboardCoordinates } from '@dnd-kit/sortable';

/** How far the pointer moves with the button down before a press becomes a drag (pixels). */
export const DRAG_DISTANCE = 5;

/**
 * The sensors of the page's sortable lists: the pointer after a 5 px move (so clicks and double
 * clicks still reach the rows), and the keyboard with the library's default keys.
 */
export function useDragSensors() {
  return useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: DRAG_DISTANCE } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
}
