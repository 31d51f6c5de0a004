import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode, TreeNode } from '@/types';
import { WORKSPACE_SCHEMA_VERSION, type TabViewState, type WorkspaceSnapshot } from './workspaceFile';

/** A record of both stores as they are now. Untitled tabs and all text are left out. */
export function buildSnapshot(now: Date = new Date()): WorkspaceSnapshot {
  const editor = useEditorStore.getState();
  const workspace = useWorkspaceStore.getState();
  const time = now.toISOString();
  const saved = editor.tabs.filter((t) => t.filePath);
  const state: Record<string, TabViewState> = {};
  for (const tab of saved) {
    state[tab.fileId] = {
      cursor: tab.cursor,
      scrollTop: tab.scrollTop,
      previewScrollTop: tab.previewScrollTop,
      selection: null,
    };
  }
  return {
    schemaVersion: WORKSPACE_SCHEMA_VERSION,
    createdAt: time,
    updatedAt: time,
    view: {
      filesPanelVisible: workspace.filesPanelVisible,
      filesPanelWidth: workspace.filesPanelWidth,
      mode: editor.mode,
      wordWrap: workspace.wordWrap,
      lineNumbers: workspace.lineNumbers,
      autoSave: workspace.autoSave,
      previewZoom: editor.previewZoom,
    },
    tree: workspace.tree,
    tabs: {
      order: saved.map((t) => t.fileId),
      activeId: selectActiveTab(editor)?.fileId ?? '',
      state,
    },
  };
}

/** Each file node by its id: a root file, or the first such child of a root folder. */
export function indexFilesById(tree: TreeNode[]): Map<string, FileNode> {
  const index = new Map<string, FileNode>();
  const add = (node: FileNode) => {
    if (!index.has(node.id)) index.set(node.id, node);
  };
  for (const node of tree) {
    if (node.type === 'file') add(node);
    else for (const child of node.children) if (child.type === 'file') add(child);
  }
  return index;
}
