import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { CSSProperties } from 'react';

/**
 * A row's part in the panel's drag and drop. The library's accessibility attributes are always on
 * the row; its pointer and key listeners only while the row is not renaming, so a press or a key
 * in the rename field never starts a drag.
 */
export function useSortableRow(id: string, isRenaming: boolean) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } =
    useSortable({ id });
  const style: CSSProperties = {
    transform: CSS.Transform.toString(transform),
    transition,
    opacity: isDragging ? 0.4 : undefined, // else the row's class decides (a missing file is dim)
  };
  const rowProps = { ...attributes, ...(isRenaming ? {} : listeners) };
  return { setNodeRef, setActivatorNodeRef, style, rowProps };
}
