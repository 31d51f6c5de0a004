import { beforeEach, describe, expect, it } from 'vitest';
import { resetStores } from '@/stores/resetStores';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode, FolderNode, TreeNode } from '@/types';
import { dropTarget } from './tree';

const file = (id: string): FileNode => ({ type: 'file', id, path: `/d/${id}.md` });
const folder = (id: string, children: FileNode[]): FolderNode => ({
  type: 'folder',
  id,
  name: id,
  expanded: true,
  children,
});

/** The tree as ids: root entries in order, a folder as "F[a,b]". */
const shape = (tree: TreeNode[]) =>
  tree.map((n) => (n.type === 'file' ? n.id : `${n.id}[${n.children.map((c) => c.id).join(',')}]`)).join(' ');

/** Drops one row on another as the files panel does: the pure rule, then the store's move. */
function drop(tree: TreeNode[], active: string, over: string | null): string {
  useWorkspaceStore.getState().loadTree(tree);
  const target = dropTarget(tree, active, over);
  if (target) {
    try {
      useWorkspaceStore.getState().moveNode(active, target);
    } catch {
      // A drop the store refuses leaves the tree as it was.
    }
  }
  return shape(useWorkspaceStore.getState().tree);
}

beforeEach(() => resetStores());

describe('dropping a row onto another', () => {
  const roots = () => [file('A'), file('B'), file('C')];
  const mixed = () => [file('X'), folder('F', [file('a'), file('b')]), folder('G', [file('g')]), file('Y')];

  it.each<[string, () => TreeNode[], string, string | null, string]>([
    ['A over C lands after C', roots, 'A', 'C', 'B C A'],
    ['C over A lands before A', roots, 'C', 'A', 'C A B'],
    ['A over B swaps them', roots, 'A', 'B', 'B A C'],
    ['a drop on itself', roots, 'B', 'B', 'A B C'],
    ['a drop on nothing', roots, 'B', null, 'A B C'],
    ['a root file over a folder row takes its place', mixed, 'Y', 'F', 'X Y F[a,b] G[g]'],
    ['a root file over a folder file enters before it', mixed, 'X', 'b', 'F[a,X,b] G[g] Y'],
    ['a folder file moves within its folder', mixed, 'a', 'b', 'X F[b,a] G[g] Y'],
    ['a folder file moves into another folder', mixed, 'a', 'g', 'X F[b] G[a,g] Y'],
    ['a folder file over a root file stays', mixed, 'a', 'X', 'X F[a,b] G[g] Y'],
    ['a folder file over its own folder row stays', mixed, 'b', 'F', 'X F[a,b] G[g] Y'],
    ['a folder over a folder file stays', mixed, 'G', 'a', 'X F[a,b] G[g] Y'],
    ['a folder over a root file reorders the root', mixed, 'G', 'X', 'G[g] X F[a,b] Y'],
  ])('%s', (_name, tree, active, over, expected) => {
    expect(drop(tree(), active, over)).toBe(expected);
  });
});
