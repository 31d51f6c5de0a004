import {
  closestCenter,
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { sortableKeyboardCoordinates, SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import type { ReactNode } from 'react';
import { dropTreeRow } from '@/commands/treeCommands';

/** The end of a row's drag (a cancelled drag never arrives here): the drop rule, then the move. */
export function handleTreeDragEnd({ active, over }: Pick<DragEndEvent, 'active' | 'over'>): void {
  dropTreeRow(String(active.id), over ? String(over.id) : null);
}

/** The drag and drop around the tree: a press becomes a drag only after 5 px, so clicks still reach the rows. */
export function TreeDnd({ children }: { children: ReactNode }) {
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={handleTreeDragEnd}>
      {children}
    </DndContext>
  );
}

/** One sortable list of rows: the root entries, or the files of one expanded folder. */
export function SortableList({ ids, children }: { ids: string[]; children: ReactNode }) {
  return (
    <SortableContext items={ids} strategy={verticalListSortingStrategy}>
      {children}
    </SortableContext>
  );
}
