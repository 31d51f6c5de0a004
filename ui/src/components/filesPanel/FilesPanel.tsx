import { FolderPlus } from 'lucide-react';
import {
  forwardRef,
  useCallback,
  useImperativeHandle,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
} from 'react';
import { addNewFolder, removeSelectedEntry, renameTreeFile } from '@/commands/treeCommands';
import { openTreeFile } from '@/documents/openDocument';
import { findFileByPath } from '@/lib/tree';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode } from '@/types';
import { ContextMenu, type ContextMenuTarget } from './ContextMenu';
import { FileTree } from './FileTree';
import type { PanelCallbacks } from './panelTypes';

export interface FilesPanelHandle {
  triggerNewFolder: () => void;
}

export interface FilesPanelProps {
  style?: CSSProperties;
  className?: string;
}

/** The column of gathered files and virtual folders at the left of the page. */
export const FilesPanel = forwardRef<FilesPanelHandle, FilesPanelProps>(function FilesPanel(
  { style, className },
  ref,
) {
  // The selection is not drawn: it only says what Delete and Backspace remove.
  const [selectedNodeId, setSelectedNodeId] = useState<string | null>(null);
  const [renamingNodeId, setRenamingNodeId] = useState<string | null>(null);
  const [menuTarget, setMenuTarget] = useState<ContextMenuTarget | null>(null);
  const rootRef = useRef<HTMLDivElement>(null);
  // State rather than a ref: the tree's rows follow this element's scrolling from its first commit.
  const [treeArea, setTreeArea] = useState<HTMLDivElement | null>(null);
  const isEmpty = useWorkspaceStore((s) => s.tree.length === 0);

  const triggerNewFolder = useCallback(() => setRenamingNodeId(addNewFolder()), []);
  useImperativeHandle(ref, () => ({ triggerNewFolder }), [triggerNewFolder]);

  const openFileNode = useCallback((node: FileNode) => {
    setSelectedNodeId(node.id);
    void openTreeFile(node);
  }, []);

  // Stable, so that a row draws again only when its own data changes.
  const callbacks = useMemo<PanelCallbacks>(
    () => ({
      openFileNode,
      selectFolder: setSelectedNodeId,
      openContextMenu: (event, nodeId, nodeType) => {
        event.preventDefault();
        event.stopPropagation();
        setSelectedNodeId(nodeId);
        setMenuTarget({ nodeId, nodeType, x: event.clientX, y: event.clientY });
      },
      commitFileRename: (node, newPath) => {
        // The field closes before the disk is touched.
        setRenamingNodeId(null);
        void renameTreeFile(node, newPath);
      },
      cancelRename: () => setRenamingNodeId(null),
    }),
    [openFileNode],
  );

  const onOpenFile = useCallback(
    (path: string) => {
      const node = findFileByPath(useWorkspaceStore.getState().tree, path);
      if (node) openFileNode(node);
    },
    [openFileNode],
  );
  const closeMenu = useCallback(() => setMenuTarget(null), []);

  const handleTreeKeyDown = async (event: KeyboardEvent) => {
    if (event.key !== 'Delete' && event.key !== 'Backspace') return;
    // A folder's double-click rename is held by its row; its field in the panel tells of it.
    const renameOpen = renamingNodeId !== null || rootRef.current?.querySelector('[data-rename-field]');
    if (selectedNodeId === null || renameOpen) return;
    event.preventDefault();
    if (await removeSelectedEntry(selectedNodeId)) setSelectedNodeId(null);
  };

  return (
    <>
      <div
        ref={rootRef}
        data-testid="files-panel"
        tabIndex={0}
        style={style}
        onKeyDown={(e) => void handleTreeKeyDown(e)}
        className={`flex flex-col overflow-hidden bg-[var(--color-panel-bg)] border-r border-[var(--color-border)] ${className ?? ''}`}
      >
        <PanelHeader onNewFolder={triggerNewFolder} />
        <div ref={setTreeArea} data-testid="files-tree" className="flex-1 overflow-y-auto p-1">
          {isEmpty ? (
            <div className="text-xs text-[var(--color-overlay0)] text-center px-2 py-3">
              Open or create files to get started
            </div>
          ) : (
            <FileTree scroller={treeArea} renamingNodeId={renamingNodeId} panel={callbacks} />
          )}
        </div>
      </div>
      {menuTarget && (
        <ContextMenu
          target={menuTarget}
          onClose={closeMenu}
          onOpenFile={onOpenFile}
          onStartRename={setRenamingNodeId}
        />
      )}
    </>
  );
});

function PanelHeader({ onNewFolder }: { onNewFolder: () => void }) {
  return (
    <div className="flex items-center justify-between shrink-0 h-8 px-2 border-b border-[var(--color-border)]">
      <span className="text-xs font-semibold uppercase tracking-wider text-[var(--color-subtext0)]">Files</span>
      <button
        type="button"
        title="New Virtual Folder"
        aria-label="New Virtual Folder"
        onClick={onNewFolder}
        className="flex items-center justify-center w-6 h-6 rounded text-[var(--color-subtext0)] hover:bg-[var(--color-surface0)]"
      >
        <FolderPlus size={13} />
      </button>
    </div>
  );
}
