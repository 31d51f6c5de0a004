import { create } from 'zustand';
import { uuid } from '@/lib/uuid';
import { findFileByPath, findNodeById, findRootFolder, insertAt, withoutNode } from '@/lib/tree';
import type { FileNode, FolderNode, MoveTarget, RemoveNodeOptions, TreeNode } from '@/types';

export { findFileByPath } from '@/lib/tree';

export interface WorkspaceStoreState {
  workspacePath: string | null;
  tree: TreeNode[];
  filesPanelVisible: boolean;
  filesPanelWidth: number;
  wordWrap: boolean;
  lineNumbers: boolean;
  autoSave: boolean;

  addFileAtRoot: (path: string) => string;
  /** Throws "Folder <id> not found" when no root folder has the id. */
  addFileToFolder: (folderId: string, path: string) => string;
  addVirtualFolder: (name: string) => string;
  renameFolder: (folderId: string, name: string) => void;
  renameFile: (nodeId: string, newPath: string) => void;
  removeNode: (id: string, options?: RemoveNodeOptions) => void;
  /** Throws when a folder would be nested or the target folder does not exist; the tree is then unchanged. */
  moveNode: (id: string, target: MoveTarget) => void;
  toggleFolder: (folderId: string) => void;
  setFilesPanelVisible: (visible: boolean) => void;
  setFilesPanelWidth: (width: number) => void;
  setWordWrap: (wordWrap: boolean) => void;
  setLineNumbers: (lineNumbers: boolean) => void;
  setAutoSave: (autoSave: boolean) => void;
  setWorkspacePath: (path: string | null) => void;
  loadTree: (tree: TreeNode[]) => void;
}

function newFileNode(path: string): FileNode {
  return { type: 'file', id: uuid(), path };
}

function folderNotFound(folderId: string): Error {
  return new Error(`Folder ${folderId} not found`);
}

/** The tree with the root folder of this id replaced by `change(folder)`. */
function mapRootFolder(
  tree: TreeNode[],
  folderId: string,
  change: (folder: FolderNode) => FolderNode,
): TreeNode[] {
  return tree.map((n) => (n.type === 'folder' && n.id === folderId ? change(n) : n));
}

export const useWorkspaceStore = create<WorkspaceStoreState>()((set, get) => ({
  workspacePath: null,
  tree: [],
  filesPanelVisible: true,
  filesPanelWidth: 260,
  wordWrap: true,
  lineNumbers: true,
  autoSave: false,

  addFileAtRoot: (path) => {
    const { tree } = get();
    const existing = findFileByPath(tree, path);
    if (existing) return existing.id;
    const node = newFileNode(path);
    set({ tree: [...tree, node] });
    return node.id;
  },

  addFileToFolder: (folderId, path) => {
    const { tree } = get();
    const folder = findRootFolder(tree, folderId);
    if (!folder) throw folderNotFound(folderId);
    const existing = folder.children.find((c) => c.path === path);
    if (existing) return existing.id;
    const node = newFileNode(path);
    set({ tree: mapRootFolder(tree, folderId, (f) => ({ ...f, children: [...f.children, node] })) });
    return node.id;
  },

  addVirtualFolder: (name) => {
    const folder: FolderNode = { type: 'folder', id: uuid(), name, expanded: true, children: [] };
    set({ tree: [...get().tree, folder] });
    return folder.id;
  },

  renameFolder: (folderId, name) => {
    const { tree } = get();
    if (!findRootFolder(tree, folderId)) return;
    set({ tree: mapRootFolder(tree, folderId, (f) => ({ ...f, name })) });
  },

  renameFile: (nodeId, newPath) => {
    const { tree } = get();
    if (findNodeById(tree, nodeId)?.type !== 'file') return;
    const rename = (f: FileNode): FileNode => (f.id === nodeId ? { ...f, path: newPath } : f);
    set({
      tree: tree.map((n) =>
        n.type === 'file'
          ? rename(n)
          : n.children.some((c) => c.id === nodeId)
            ? { ...n, children: n.children.map(rename) }
            : n,
      ),
    });
  },

  removeNode: (id, options = {}) => {
    const { tree } = get();
    const rootNode = tree.find((n) => n.id === id);
    if (rootNode) {
      const rest = tree.filter((n) => n !== rootNode);
      const moved = rootNode.type === 'folder' && options.moveChildrenToRoot ? rootNode.children : [];
      set({ tree: [...rest, ...moved] });
      return;
    }
    const inFolder = tree.some((n) => n.type === 'folder' && n.children.some((c) => c.id === id));
    if (inFolder) set({ tree: withoutNode(tree, id) });
  },

  moveNode: (id, { folderId, index }) => {
    const { tree } = get();
    const node = findNodeById(tree, id);
    if (!node) return;
    if (node.type === 'folder' && folderId !== null) {
      throw new Error('Folders cannot be nested inside other folders');
    }
    if (folderId !== null && !findRootFolder(tree, folderId)) throw folderNotFound(folderId);
    const rest = withoutNode(tree, id);
    if (folderId === null) {
      set({ tree: insertAt(rest, index, node) });
      return;
    }
    set({
      tree: mapRootFolder(rest, folderId, (f) => ({
        ...f,
        children: insertAt(f.children, index, node as FileNode),
      })),
    });
  },

  toggleFolder: (folderId) => {
    const { tree } = get();
    if (!findRootFolder(tree, folderId)) return;
    set({ tree: mapRootFolder(tree, folderId, (f) => ({ ...f, expanded: !f.expanded })) });
  },

  setFilesPanelVisible: (filesPanelVisible) => set({ filesPanelVisible }),
  setFilesPanelWidth: (filesPanelWidth) => set({ filesPanelWidth }),
  setWordWrap: (wordWrap) => set({ wordWrap }),
  setLineNumbers: (lineNumbers) => set({ lineNumbers }),
  setAutoSave: (autoSave) => set({ autoSave }),
  setWorkspacePath: (workspacePath) => set({ workspacePath }),
  loadTree: (tree) => set({ tree }),
}));
