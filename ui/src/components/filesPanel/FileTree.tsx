import { memo, useCallback, useLayoutEffect, useMemo, useState } from 'react';
import { useFileTabMarks } from '@/stores/tabHeads';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode, FolderNode } from '@/types';
import { FileItem } from './FileItem';
import { FolderItem } from './FolderItem';
import type { PanelCallbacks } from './panelTypes';
import { ROW_HEIGHT } from './rowStyle';
import { lineOf, planRows, type FileSlot, type Gap } from './rowWindow';
import { SortableList, TreeDnd } from './TreeDnd';
import { useFocusedRow } from './useFocusedRow';
import { scrollLineIntoView, useRowWindow } from './useRowWindow';

export interface FileTreeProps {
  /** The tree area that scrolls the rows. */
  scroller: HTMLElement | null;
  renamingNodeId: string | null;
  panel: PanelCallbacks;
}

/** The height of rows left out of the page. */
function GapRow({ gap }: { gap: Gap }) {
  return <div aria-hidden style={{ height: gap.lines * ROW_HEIGHT }} />;
}

interface FileRowProps {
  node: FileNode;
  isRenaming: boolean;
  panel: PanelCallbacks;
}

/** One file row; it draws again only when its node, its tab marks or its drag state change. */
const FileRow = memo(function FileRow({ node, isRenaming, panel }: FileRowProps) {
  const { isActive, isDirty } = useFileTabMarks(node.id);
  return (
    <FileItem
      node={node}
      isActive={isActive}
      isDirty={isDirty}
      isRenaming={isRenaming}
      onOpen={() => panel.openFileNode(node)}
      onContextMenu={(e) => panel.openContextMenu(e, node.id, 'file')}
      onCommitRename={(newPath) => panel.commitFileRename(node, newPath)}
      onCancelRename={panel.cancelRename}
    />
  );
});

function fileSlot(slot: FileSlot, i: number, renamingNodeId: string | null, panel: PanelCallbacks) {
  return slot.kind === 'gap' ? (
    <GapRow key={`gap-${i}`} gap={slot} />
  ) : (
    <FileRow key={slot.node.id} node={slot.node} isRenaming={slot.node.id === renamingNodeId} panel={panel} />
  );
}

function fileSlots(slots: FileSlot[], renamingNodeId: string | null, panel: PanelCallbacks) {
  return slots.map((slot, i) => fileSlot(slot, i, renamingNodeId, panel));
}

interface FolderBlockProps {
  node: FolderNode;
  /** The folder's file rows in view, with gaps for the others. */
  slots: FileSlot[];
  renamingNodeId: string | null;
  panel: PanelCallbacks;
}

const sameSlot = (a: FileSlot, b: FileSlot) =>
  a.kind === 'gap' ? b.kind === 'gap' && a.lines === b.lines : b.kind === 'file' && a.node === b.node;

const sameFolderBlock = (a: FolderBlockProps, b: FolderBlockProps) =>
  a.node === b.node &&
  a.renamingNodeId === b.renamingNodeId &&
  a.panel === b.panel &&
  a.slots.length === b.slots.length &&
  a.slots.every((slot, i) => sameSlot(slot, b.slots[i]));

/** A folder's row and the file rows of it that are in view. */
const FolderBlock = memo(function FolderBlock({ node, slots, renamingNodeId, panel }: FolderBlockProps) {
  const ids = useMemo(() => node.children.map((c) => c.id), [node.children]);
  return (
    <FolderItem
      node={node}
      isRenaming={node.id === renamingNodeId}
      onSelect={() => panel.selectFolder(node.id)}
      onContextMenu={(e) => panel.openContextMenu(e, node.id, 'folder')}
      onCancelRename={panel.cancelRename}
    >
      <SortableList ids={ids}>{fileSlots(slots, renamingNodeId, panel)}</SortableList>
    </FolderItem>
  );
}, sameFolderBlock);

/**
 * The rows of the files tree in their order, inside the drag and drop. Only the rows near the
 * visible part of the tree area are in the page, and the rows being renamed, dragged or holding
 * the focus; the sortable lists still hold every id. The panel's selection does not draw it again.
 */
export const FileTree = memo(function FileTree({ scroller, renamingNodeId, panel }: FileTreeProps) {
  const tree = useWorkspaceStore((s) => s.tree);
  const range = useRowWindow(scroller);
  const focusedId = useFocusedRow(scroller);
  const [draggedId, setDraggedId] = useState<string | null>(null);
  const ids = useMemo(() => tree.map((n) => n.id), [tree]);

  const pinned = useMemo(
    () => new Set([renamingNodeId, focusedId, draggedId].filter((id): id is string => id !== null)),
    [renamingNodeId, focusedId, draggedId],
  );
  const slots = planRows(tree, range, pinned);

  // A rename started from the menu or the header may be of a row out of view: it comes into view.
  useLayoutEffect(() => {
    if (renamingNodeId) scrollLineIntoView(scroller, lineOf(useWorkspaceStore.getState().tree, renamingNodeId));
  }, [renamingNodeId, scroller]);

  const onDragging = useCallback((id: string | null) => setDraggedId(id), []);

  return (
    <TreeDnd onDragging={onDragging}>
      <SortableList ids={ids}>
        {slots.map((slot, i) => {
          if (slot.kind !== 'folder') return fileSlot(slot, i, renamingNodeId, panel);
          return (
            <FolderBlock
              key={slot.node.id}
              node={slot.node}
              slots={slot.children}
              renamingNodeId={renamingNodeId}
              panel={panel}
            />
          );
        })}
      </SortableList>
    </TreeDnd>
  );
});
