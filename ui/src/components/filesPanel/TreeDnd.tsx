import { closestCenter, DndContext, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import type { ReactNode } from 'react';
import { dropTreeRow } from '@/commands/treeCommands';
import { useDragSensors } from '@/hooks/useDragSensors';

/** The end of a row's drag (a cancelled drag never arrives here): the drop rule, then the move. */
export function handleTreeDragEnd({ active, over }: Pick<DragEndEvent, 'active' | 'over'>): void {
  dropTreeRow(String(active.id), over ? String(over.id) : null);
}

/** The drag and drop around the tree's rows. */
export function TreeDnd({ children }: { children: ReactNode }) {
  const sensors = useDragSensors();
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
