import { closestCenter, DndContext, type DragEndEvent, type DragStartEvent } from '@dnd-kit/core';
import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { useCallback, type ReactNode } from 'react';
import { dropTreeRow } from '@/commands/treeCommands';
import { useDragSensors } from '@/hooks/useDragSensors';

/** The end of a row's drag (a cancelled drag never arrives here): the drop rule, then the move. */
export function handleTreeDragEnd({ active, over }: Pick<DragEndEvent, 'active' | 'over'>): void {
  dropTreeRow(String(active.id), over ? String(over.id) : null);
}

export interface TreeDndProps {
  children: ReactNode;
  /** The id of the row being dragged, and null once the drag ends or is cancelled. */
  onDragging: (id: string | null) => void;
}

/** The drag and drop around the tree's rows. */
export function TreeDnd({ children, onDragging }: TreeDndProps) {
  const sensors = useDragSensors();
  const onDragStart = useCallback((event: DragStartEvent) => onDragging(String(event.active.id)), [onDragging]);
  const onDragEnd = useCallback(
    (event: DragEndEvent) => {
      onDragging(null);
      handleTreeDragEnd(event);
    },
    [onDragging],
  );
  const onDragCancel = useCallback(() => onDragging(null), [onDragging]);
  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={onDragCancel}
    >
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
