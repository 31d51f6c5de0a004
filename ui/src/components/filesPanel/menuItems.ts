import type { TreeNode } from '@/types';

export interface ContextMenuTarget {
  nodeId: string;
  nodeType: 'file' | 'folder';
  /** Pointer position in viewport pixels. */
  x: number;
  y: number;
}

export type MenuAction =
  | { kind: 'open' }
  | { kind: 'reveal' }
  | { kind: 'rename' }
  | { kind: 'move'; folderId: string }
  | { kind: 'remove-file' }
  | { kind: 'new-file' }
  | { kind: 'rename-folder' }
  | { kind: 'remove-folder' }
  | { kind: 'new-folder' };

export type MenuEntry = { label: string; action: MenuAction } | 'separator';

const item = (label: string, action: MenuAction): MenuEntry => ({ label, action });

/** The file manager's name in "Reveal in …": Finder on a Mac, the desktop's file manager elsewhere. */
export const revealLabel = (isMac: boolean) => (isMac ? 'Reveal in Finder' : 'Show in Files');

function fileEntries(tree: TreeNode[], isMac: boolean): MenuEntry[] {
  const moves = tree.flatMap((n) =>
    n.type === 'folder' ? [item(`Move to "${n.name}"`, { kind: 'move', folderId: n.id })] : [],
  );
  return [
    item('Open', { kind: 'open' }),
    item(revealLabel(isMac), { kind: 'reveal' }),
    item('Rename', { kind: 'rename' }),
    'separator',
    ...(moves.length ? [...moves, 'separator' as const] : []),
    item('Remove from Panel', { kind: 'remove-file' }),
  ];
}

const folderEntries: MenuEntry[] = [
  item('New File in Folder', { kind: 'new-file' }),
  item('Rename Folder', { kind: 'rename-folder' }),
  'separator',
  item('Remove Folder', { kind: 'remove-folder' }),
];

/** The context menu's items for a file or a folder row, in order, separators included. */
export function menuEntries(tree: TreeNode[], nodeType: ContextMenuTarget['nodeType'], isMac: boolean): MenuEntry[] {
  const own = nodeType === 'file' ? fileEntries(tree, isMac) : folderEntries;
  return [...own, 'separator', item('New Virtual Folder', { kind: 'new-folder' })];
}
