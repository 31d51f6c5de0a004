import { useEditorStore } from '@/stores/editorStore';
import { useTabHeads } from '@/stores/tabHeads';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode } from '@/types';
import { FileItem } from './FileItem';
import type { PanelCallbacks } from './FilesPanel';
import { FolderItem } from './FolderItem';
import { SortableList, TreeDnd } from './TreeDnd';

/** The ids of the active tab's file and of the files whose first tab is dirty. */
function useTabMarks(): { activeFileId: string | undefined; isDirty: (fileId: string) => boolean } {
  const tabs = useTabHeads();
  const activeTabId = useEditorStore((s) => s.activeTabId);
  return {
    activeFileId: tabs.find((t) => t.id === activeTabId)?.fileId,
    isDirty: (fileId) => tabs.find((t) => t.fileId === fileId)?.isDirty ?? false,
  };
}

/** The rows of the files tree in their order, inside the drag and drop. */
export function FileTree(panel: PanelCallbacks) {
  const tree = useWorkspaceStore((s) => s.tree);
  const { activeFileId, isDirty } = useTabMarks();

  const fileRow = (node: FileNode) => (
    <FileItem
      key={node.id}
      node={node}
      isActive={node.id === activeFileId}
      isDirty={isDirty(node.id)}
      isRenaming={node.id === panel.renamingNodeId}
      onOpen={() => panel.openFileNode(node)}
      onContextMenu={(e) => panel.openContextMenu(e, node.id, 'file')}
      onCommitRename={(newPath) => panel.commitFileRename(node, newPath)}
      onCancelRename={panel.cancelRename}
    />
  );

  return (
    <TreeDnd>
      <SortableList ids={tree.map((n) => n.id)}>
        {tree.map((node) =>
          node.type === 'file' ? (
            fileRow(node)
          ) : (
            <FolderItem
              key={node.id}
              node={node}
              isRenaming={node.id === panel.renamingNodeId}
              onContextMenu={(e) => panel.openContextMenu(e, node.id, 'folder')}
              onCancelRename={panel.cancelRename}
            >
              <SortableList ids={node.children.map((c) => c.id)}>{node.children.map(fileRow)}</SortableList>
            </FolderItem>
          ),
        )}
      </SortableList>
    </TreeDnd>
  );
}
