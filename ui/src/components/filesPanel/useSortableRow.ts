import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { CSSProperties } from 'react';

/**
 * A row's part in the panel's drag and drop. The library's accessibility attributes are always on
 * the row; its pointer and key listeners only while the row is not renaming, so a press or a key
 * in the rename field never starts a drag. Only a dragged row carries an opacity of its own, so
 * that a missing file's row keeps its class's dimming.
 */
export function useSortableRow(id: string, isRenaming: boolean) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } =
    useSortable({ id });
  const style: CSSProperties = {
    transform: CSS.Transform.toString(transform),
    transition,
    opacity: isDragging ? 0.4 : undefined,
  };
  const rowProps = { ...attributes, ...(isRenaming ? {} : listeners) };
  return { setNodeRef, setActivatorNodeRef, style, rowProps };
}
