import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { FileNode, FolderNode, TreeNode } from '@/types';
import { findFileByPath, useWorkspaceStore } from './workspaceStore';
import { resetStores } from './resetStores';

const store = () => useWorkspaceStore.getState();
const file = (id: string, path = `/${id}.md`): FileNode => ({ type: 'file', id, path });
const folder = (id: string, children: FileNode[] = [], name = id): FolderNode => ({
  type: 'folder',
  id,
  name,
  expanded: true,
  children,
});
/** The tree as ids, a folder as [id, [child ids]]. */
const shape = (tree: TreeNode[] = store().tree) =>
  tree.map((n) => (n.type === 'folder' ? [n.id, n.children.map((c) => c.id)] : n.id));

beforeEach(() => resetStores());

describe('initial state', () => {
  it('has no workspace, an empty tree and the default view settings', () => {
    expect(store()).toMatchObject({
      workspacePath: null,
      tree: [],
      filesPanelVisible: true,
      filesPanelWidth: 260,
      wordWrap: true,
      lineNumbers: true,
      autoSave: false,
    });
  });
});

describe('findFileByPath', () => {
  const tree = [file('a', '/x.md'), folder('F', [file('b', '/y.md'), file('c', '/x.md')]), file('d', '/y.md')];
  it.each([
    ['/x.md', 'a'],
    ['/y.md', 'b'],
    ['/z.md', undefined],
    ['/X.md', undefined],
  ])('%s → %s', (path, id) => {
    expect(findFileByPath(tree, path)?.id).toBe(id);
  });
});

describe('addFileAtRoot', () => {
  it('appends a new file node without isMissing', () => {
    store().loadTree([file('a')]);
    const id = store().addFileAtRoot('/new.md');
    expect(store().tree[1]).toEqual({ type: 'file', id, path: '/new.md' });
  });

  it('returns the id of a file found inside a folder and adds nothing', () => {
    store().loadTree([folder('F', [file('b', '/b.md')])]);
    const before = store().tree;
    const listener = vi.fn();
    useWorkspaceStore.subscribe(listener);
    expect(store().addFileAtRoot('/b.md')).toBe('b');
    expect(store().tree).toBe(before);
    expect(listener).not.toHaveBeenCalled();
  });
});

describe('addFileToFolder', () => {
  it('appends to the folder’s children without touching the old folder record', () => {
    const original = folder('F', [file('a')]);
    store().loadTree([original]);
    const id = store().addFileToFolder('F', '/n.md');
    expect(shape()).toEqual([['F', ['a', id]]]);
    expect(original.children).toHaveLength(1);
  });

  it('returns the id of the same path in that folder only', () => {
    store().loadTree([file('root', '/p.md'), folder('F', [file('in', '/p.md')]), folder('G')]);
    expect(store().addFileToFolder('F', '/p.md')).toBe('in');
    const id = store().addFileToFolder('G', '/p.md');
    expect(shape()).toEqual(['root', ['F', ['in']], ['G', [id]]]);
  });

  it.each([['missing'], ['a']])('throws for %s, which is not a root folder, and changes nothing', (id) => {
    store().loadTree([file('a')]);
    const before = store().tree;
    expect(() => store().addFileToFolder(id, '/n.md')).toThrow(new Error(`Folder ${id} not found`));
    expect(store().tree).toBe(before);
  });
});

describe('folder actions', () => {
  it('addVirtualFolder appends an expanded empty folder, names need not be unique', () => {
    const a = store().addVirtualFolder('Notes');
    const b = store().addVirtualFolder('Notes');
    expect(a).not.toBe(b);
    expect(store().tree).toEqual([
      { type: 'folder', id: a, name: 'Notes', expanded: true, children: [] },
      { type: 'folder', id: b, name: 'Notes', expanded: true, children: [] },
    ]);
  });

  it('renameFolder and toggleFolder change the root folder only', () => {
    store().loadTree([folder('F'), file('a')]);
    store().renameFolder('F', '  Drafts ');
    store().toggleFolder('F');
    expect(store().tree[0]).toMatchObject({ name: '  Drafts ', expanded: false });
    store().toggleFolder('F');
    expect(store().tree[0]).toMatchObject({ expanded: true });
  });

  it('renameFile changes the path of a root or nested file and keeps its other fields', () => {
    store().loadTree([{ ...file('a'), isMissing: true }, folder('F', [file('b')])]);
    store().renameFile('a', '/a2.md');
    store().renameFile('b', '/b2.md');
    expect(store().tree[0]).toEqual({ type: 'file', id: 'a', path: '/a2.md', isMissing: true });
    expect((store().tree[1] as FolderNode).children[0].path).toBe('/b2.md');
  });

  it.each([
    ['renameFolder', () => store().renameFolder('ghost', 'x')],
    ['renameFile', () => store().renameFile('ghost', '/x')],
    ['renameFile on a folder', () => store().renameFile('F', '/x')],
    ['toggleFolder', () => store().toggleFolder('ghost')],
    ['removeNode', () => store().removeNode('ghost')],
    ['moveNode', () => store().moveNode('ghost', { folderId: null, index: 0 })],
  ])('%s with an unknown id changes nothing', (_, act) => {
    store().loadTree([folder('F', [file('b')]), file('a')]);
    const before = store().tree;
    expect(act).not.toThrow();
    expect(store().tree).toBe(before);
  });
});

describe('removeNode', () => {
  const tree = () => [file('a'), folder('F', [file('x'), file('y')]), file('b')];

  it.each([
    ['a root file', 'a', undefined, [['F', ['x', 'y']], 'b']],
    ['a nested file', 'x', undefined, ['a', ['F', ['y']], 'b']],
    ['a folder with its children', 'F', undefined, ['a', 'b']],
    ['a folder, children to the root', 'F', { moveChildrenToRoot: true }, ['a', 'b', 'x', 'y']],
    ['a file with moveChildrenToRoot', 'a', { moveChildrenToRoot: true }, [['F', ['x', 'y']], 'b']],
  ])('removes %s', (_, id, options, expected) => {
    store().loadTree(tree());
    store().removeNode(id, options);
    expect(shape()).toEqual(expected);
  });
});

describe('moveNode', () => {
  it.each([
    ['A to index 2 of the root', 'A', null, 2, ['B', 'C', 'A', 'D', ['F', ['x']]]],
    ['A past the end of the root', 'A', null, 99, ['B', 'C', 'D', ['F', ['x']], 'A']],
    ['D to the front', 'D', null, 0, ['D', 'A', 'B', 'C', ['F', ['x']]]],
    ['a root file into a folder', 'B', 'F', 0, ['A', 'C', 'D', ['F', ['B', 'x']]]],
    ['a root file past the folder’s end', 'B', 'F', 7, ['A', 'C', 'D', ['F', ['x', 'B']]]],
    ['a nested file to the root', 'x', null, 1, ['A', 'x', 'B', 'C', 'D', ['F', []]]],
    ['a folder within the root', 'F', null, 0, [['F', ['x']], 'A', 'B', 'C', 'D']],
  ])('moves %s', (_, id, folderId, index, expected) => {
    store().loadTree([file('A'), file('B'), file('C'), file('D'), folder('F', [file('x')])]);
    store().moveNode(id, { folderId, index });
    expect(shape()).toEqual(expected);
  });

  it.each([
    ['a folder into a folder', 'F', 'G', 'Folders cannot be nested inside other folders'],
    ['a folder into a missing folder', 'F', 'ghost', 'Folders cannot be nested inside other folders'],
    ['a file into a missing folder', 'A', 'ghost', 'Folder ghost not found'],
    ['a file into a file', 'A', 'B', 'Folder B not found'],
  ])('refuses %s before any change', (_, id, folderId, message) => {
    store().loadTree([file('A'), file('B'), folder('F', [file('x')]), folder('G')]);
    const before = store().tree;
    expect(() => store().moveNode(id, { folderId, index: 0 })).toThrow(new Error(message));
    expect(store().tree).toBe(before);
  });
});

describe('setters', () => {
  it('store values as given and notify once each, also when unchanged', () => {
    const listener = vi.fn();
    useWorkspaceStore.subscribe(listener);
    const tree = [file('a')];
    store().setFilesPanelVisible(true);
    store().setFilesPanelWidth(90);
    store().setWordWrap(false);
    store().setLineNumbers(false);
    store().setAutoSave(true);
    store().setWorkspacePath('/w/p.pnws');
    store().loadTree(tree);
    expect(listener).toHaveBeenCalledTimes(7);
    expect(store()).toMatchObject({
      filesPanelVisible: true,
      filesPanelWidth: 90,
      wordWrap: false,
      lineNumbers: false,
      autoSave: true,
      workspacePath: '/w/p.pnws',
    });
    expect(store().tree).toBe(tree);
  });
});
