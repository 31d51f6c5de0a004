import { ChevronDown, ChevronRight, Folder } from 'lucide-react';
import { useState, type MouseEvent, type ReactNode } from 'react';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FolderNode } from '@/types';
import { RenameField } from './RenameField';
import { ROW_CLASSES } from './rowStyle';
import { useSortableRow } from './useSortableRow';

export interface FolderItemProps {
  node: FolderNode;
  /** A left click on the row, which also opens or closes the folder. */
  onSelect?: () => void;
  /** A rename the panel started (a new folder, "Rename Folder"). */
  isRenaming?: boolean;
  onContextMenu: (event: MouseEvent) => void;
  onCancelRename?: () => void;
  /** The folder's file rows, drawn while it is expanded. */
  children?: ReactNode;
}

/** The row of one virtual folder, which opens and closes it, renames it and holds its file rows. */
export function FolderItem(props: FolderItemProps) {
  const { node, isRenaming = false, onSelect, onContextMenu, onCancelRename, children } = props;
  const toggleFolder = useWorkspaceStore((s) => s.toggleFolder);
  const renameFolder = useWorkspaceStore((s) => s.renameFolder);
  // A rename started by a double click is this row's alone; the panel does not know of it.
  const [localRenaming, setLocalRenaming] = useState(false);
  const renaming = localRenaming || isRenaming;
  const { setNodeRef, setActivatorNodeRef, style, rowProps } = useSortableRow(node.id, renaming);

  const endRename = () => {
    setLocalRenaming(false);
    onCancelRename?.();
  };
  const commit = (typed: string) => {
    const name = typed.trim();
    if (name !== '') renameFolder(node.id, name);
    endRename();
  };
  const click = () => {
    onSelect?.();
    toggleFolder(node.id);
  };
  const Chevron = node.expanded ? ChevronDown : ChevronRight;

  return (
    <div ref={setNodeRef} style={style} data-testid={`folder-item-${node.id}`}>
      <div
        ref={setActivatorNodeRef}
        {...rowProps}
        className={`${ROW_CLASSES} hover:bg-[var(--color-surface0)]`}
        onClick={renaming ? undefined : click}
        onDoubleClick={renaming ? undefined : () => setLocalRenaming(true)}
        onContextMenu={onContextMenu}
      >
        <Chevron size={13} className="shrink-0 text-[var(--color-subtext0)]" />
        <Folder size={13} className="shrink-0 text-[var(--color-accent)]" />
        {renaming ? (
          <RenameField initialValue={node.name} onCommit={commit} onCancel={endRename} />
        ) : (
          <span className="truncate font-medium">{node.name}</span>
        )}
      </div>
      {node.expanded && <div className="pl-4">{children}</div>}
    </div>
  );
}
