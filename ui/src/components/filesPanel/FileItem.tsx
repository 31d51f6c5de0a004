import { FileText, TriangleAlert } from 'lucide-react';
import type { MouseEvent } from 'react';
import { displayName, renamedPath } from '@/lib/renamePath';
import type { FileNode } from '@/types';
import { RenameField } from './RenameField';
import { ROW_CLASSES } from './rowStyle';
import { useSortableRow } from './useSortableRow';

export interface FileItemProps {
  node: FileNode;
  isActive: boolean;
  isDirty: boolean;
  isRenaming: boolean;
  onOpen: () => void;
  onContextMenu: (event: MouseEvent) => void;
  onCommitRename: (newPath: string) => void;
  onCancelRename: () => void;
}

function rowLook({ isActive, isDirty, node }: Pick<FileItemProps, 'isActive' | 'isDirty' | 'node'>): string {
  return [
    ROW_CLASSES,
    isActive ? 'bg-[var(--color-surface0)] font-bold' : 'hover:bg-[var(--color-surface0)]',
    isDirty ? 'italic' : '',
    node.isMissing ? 'opacity-50' : '',
  ].join(' ');
}

/** The row of one file entry of the files panel, with its inline rename field. */
export function FileItem(props: FileItemProps) {
  const { node, isRenaming, onOpen, onContextMenu, onCommitRename, onCancelRename } = props;
  const { setNodeRef, style, rowProps } = useSortableRow(node.id, isRenaming);
  const name = displayName(node.path);

  const commit = (typed: string) => {
    const newPath = renamedPath(node.path, typed);
    if (newPath === null) onCancelRename();
    else onCommitRename(newPath);
  };

  return (
    <div
      ref={setNodeRef}
      style={style}
      {...rowProps}
      data-testid={`file-item-${node.id}`}
      title={node.path || undefined}
      className={rowLook(props)}
      onClick={isRenaming ? undefined : onOpen}
      onContextMenu={onContextMenu}
    >
      {node.isMissing ? (
        <TriangleAlert size={13} className="shrink-0 text-[var(--color-yellow)]" />
      ) : (
        <FileText size={13} className="shrink-0 text-[var(--color-subtext0)]" />
      )}
      {isRenaming ? (
        <RenameField initialValue={name} onCommit={commit} onCancel={onCancelRename} />
      ) : (
        <span className="truncate">{name}</span>
      )}
    </div>
  );
}
