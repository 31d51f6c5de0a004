import type { FileNode, FolderNode, MoveTarget, TreeNode } from '@/types';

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

const rootIndex = (tree: TreeNode[], id: string) => tree.findIndex((n) => n.id === id);

/** The first folder, in root order, that holds the node of this id. */
export function folderHolding(tree: TreeNode[], id: string): FolderNode | undefined {
  return tree.find((n): n is FolderNode => n.type === 'folder' && n.children.some((c) => c.id === id));
}

/**
 * Where a row dragged onto another row goes, as the store's move takes it; null for a drop that
 * changes nothing. Root entries reorder the root list; a file dropped over a folder's file row
 * enters that folder before it. Nothing else moves: files leave a folder only when it is removed.
 */
export function dropTarget(tree: TreeNode[], activeId: string, overId: string | null): MoveTarget | null {
  if (overId === null || overId === activeId) return null;
  const activeAt = rootIndex(tree, activeId);
  const overAt = rootIndex(tree, overId);
  if (activeAt >= 0 && overAt >= 0) return { folderId: null, index: overAt };
  const folder = folderHolding(tree, overId);
  const active = findNodeById(tree, activeId);
  if (!folder || !active || active.type !== 'file') return null;
  return { folderId: folder.id, index: folder.children.findIndex((c) => c.id === overId) };
}
