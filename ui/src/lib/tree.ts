import type { FileNode, FolderNode, TreeNode } from '@/types';

/** The first file node with exactly this path: root files in order, a folder's children at the folder. */
export function findFileByPath(tree: TreeNode[], path: string): FileNode | undefined {
  for (const node of tree) {
    if (node.type === 'file') {
      if (node.path === path) return node;
    } else {
      const child = node.children.find((c) => c.path === path);
      if (child) return child;
    }
  }
  return undefined;
}

export function findRootFolder(tree: TreeNode[], folderId: string): FolderNode | undefined {
  return tree.find((n): n is FolderNode => n.type === 'folder' && n.id === folderId);
}

/** The node with this id: each root entry, then, for a folder, its children. */
export function findNodeById(tree: TreeNode[], id: string): TreeNode | undefined {
  for (const node of tree) {
    if (node.id === id) return node;
    if (node.type === 'folder') {
      const child = node.children.find((c) => c.id === id);
      if (child) return child;
    }
  }
  return undefined;
}

/** The tree without the node of this id, wherever it stands. */
export function withoutNode(tree: TreeNode[], id: string): TreeNode[] {
  return tree
    .filter((n) => n.id !== id)
    .map((n) =>
      n.type === 'folder' && n.children.some((c) => c.id === id)
        ? { ...n, children: n.children.filter((c) => c.id !== id) }
        : n,
    );
}

export function insertAt<T>(list: T[], index: number, item: T): T[] {
  const at = Math.max(0, Math.min(index, list.length));
  return [...list.slice(0, at), item, ...list.slice(at)];
}
