import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as platform from '@/platform';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { Tab, TreeNode } from '@/types';
import { disk, resetPlatform, storeSaves, storeValues } from '../../test/fakePlatform';
import { applyWorkspace } from './applyWorkspace';
import { restoreSession, saveSession, startSessionAutosave, SESSION_KEY, STORE_FILE } from './session';
import { buildSnapshot, indexFilesById } from './snapshot';
import { loadWorkspace, saveWorkspace } from './workspaceCommands';
import type { WorkspaceSnapshot } from './workspaceFile';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

const dialog = vi.mocked(platform.dialog);
const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();
const strip = () => editor().tabs.map((t) => ({ path: t.filePath, content: t.content, dirty: t.isDirty }));
const activeTab = () => editor().tabs.find((t) => t.id === editor().activeTabId)!;

function openFile(path: string, fields: Partial<Tab> = {}): string {
  const fileId = workspace().addFileAtRoot(path);
  const id = editor().addTab({ fileId, filePath: path, content: disk.get(path) ?? '', isDirty: false });
  editor().updateTab(id, fields);
  return id;
}

function record(overrides: Partial<Record<keyof WorkspaceSnapshot, unknown>> = {}): WorkspaceSnapshot {
  return {
    schemaVersion: 1,
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
    view: {
      filesPanelVisible: false,
      filesPanelWidth: 333,
      mode: 'preview',
      wordWrap: false,
      lineNumbers: false,
      autoSave: true,
      previewZoom: 150,
    },
    tree: [],
    tabs: { order: [], activeId: '', state: {} },
    ...overrides,
  } as WorkspaceSnapshot;
}

beforeEach(() => {
  resetStores();
  resetPlatform();
});

describe('saving a workspace and loading it again', () => {
  it('restores view, tree, the open files in order with their positions, and the active tab', async () => {
    disk.set('/w/a.md', '# A\n\nalpha');
    disk.set('/w/b.md', 'beta');
    disk.set('/w/c.json', '{}');
    const folder = workspace().addVirtualFolder('Drafts');
    workspace().addFileToFolder(folder, '/w/b.md');
    openFile('/w/a.md', { cursor: [2, 3], scrollTop: 4, previewScrollTop: 50 });
    openFile('/w/b.md', { cursor: [0, 2], scrollTop: 0, previewScrollTop: 7 });
    openFile('/w/c.json', { cursor: [0, 1] });
    editor().addTab({ content: 'untitled text' });
    editor().setActiveTab(editor().tabs[1].id);
    workspace().setFilesPanelWidth(312);
    workspace().setWordWrap(false);
    workspace().setAutoSave(true);
    editor().setMode('preview');
    editor().setPreviewZoom(130);
    dialog.save.mockResolvedValueOnce('/w/project.pnws');

    await saveWorkspace();

    expect(dialog.save).toHaveBeenCalledWith({
      filters: [{ name: 'Penwick Workspace', extensions: ['pnws'] }],
      defaultPath: 'workspace.pnws',
    });
    expect(workspace().workspacePath).toBe('/w/project.pnws');
    const text = disk.get('/w/project.pnws')!;
    expect(text).not.toContain('alpha');
    expect(text).not.toContain('untitled text');
    const treeBefore = workspace().tree;

    resetStores();
    dialog.open.mockResolvedValueOnce('/w/project.pnws');
    await loadWorkspace();

    expect(workspace()).toMatchObject({
      workspacePath: '/w/project.pnws',
      filesPanelVisible: true,
      filesPanelWidth: 312,
      wordWrap: false,
      lineNumbers: true,
      autoSave: true,
    });
    expect(editor()).toMatchObject({ mode: 'preview', previewZoom: 130 });
    expect(workspace().tree).toEqual(treeBefore);
    expect(strip()).toEqual([
      { path: '/w/a.md', content: '# A\n\nalpha', dirty: false },
      { path: '/w/b.md', content: 'beta', dirty: false },
      { path: '/w/c.json', content: '{}', dirty: false },
    ]);
    const [a, b, c] = editor().tabs;
    expect([a.cursor, a.scrollTop, a.previewScrollTop]).toEqual([[2, 3], 4, 50]);
    expect([b.cursor, b.scrollTop, b.previewScrollTop]).toEqual([[0, 2], 0, 7]);
    expect(c.cursor).toEqual([0, 1]);
    expect(activeTab().filePath).toBe('/w/b.md');
    expect(b.fileId).toBe(indexFilesById(workspace().tree).get(b.fileId)?.id);
  });

  it('writes to the open workspace file without asking once its path is set', async () => {
    workspace().setWorkspacePath('/w/open.pnws');
    await saveWorkspace();
    expect(dialog.save).not.toHaveBeenCalled();
    expect(JSON.parse(disk.get('/w/open.pnws')!).schemaVersion).toBe(1);
  });

  it('writes nothing and keeps no path when the save dialog is cancelled', async () => {
    await saveWorkspace();
    expect(platform.writeFile).not.toHaveBeenCalled();
    expect(workspace().workspacePath).toBeNull();
  });

  it('keeps the workspace path when the write fails', async () => {
    vi.mocked(platform.writeFile).mockRejectedValueOnce('Permission denied (os error 13)');
    dialog.save.mockResolvedValueOnce('/ro/w.pnws');
    await expect(saveWorkspace()).rejects.toBe('Permission denied (os error 13)');
    expect(workspace().workspacePath).toBeNull();
  });
});

describe('saveWorkspace failures', () => {
  it('tells the user the path and the error, and keeps the workspace path', async () => {
    workspace().setWorkspacePath('/ro/w.pnws');
    vi.mocked(platform.writeFile).mockRejectedValueOnce('Read-only file system (os error 30)');
    await expect(saveWorkspace()).rejects.toBe('Read-only file system (os error 30)');
    expect(vi.mocked(platform.dialog.message).mock.calls.map(([text]) => text)).toEqual([
      'Could not save /ro/w.pnws\n\nRead-only file system (os error 30)',
    ]);
    expect(workspace().workspacePath).toBe('/ro/w.pnws');
  });
});

describe('loadWorkspace', () => {
  beforeEach(() => {
    disk.set('/w/a.md', 'kept');
    openFile('/w/a.md');
    editor().setContent('unsaved');
  });

  it.each<[string, string | undefined, unknown]>([
    ['a file that cannot be read', undefined, 'No such file or directory (os error 2)'],
    ['text that is not JSON', '{ nope', SyntaxError],
    ['a record that fails a check', JSON.stringify(record({ schemaVersion: 2 })), 'Unsupported workspace schema version: 2. Expected 1.'],
  ])('changes nothing for %s', async (_name, text, failure) => {
    if (text !== undefined) disk.set('/w/bad.pnws', text);
    const before = { editor: editor(), workspace: workspace() };
    const rejection = expect(loadWorkspace('/w/bad.pnws')).rejects;
    await (typeof failure === 'string' ? rejection.toThrow(failure) : rejection.toThrow());
    expect(editor()).toBe(before.editor);
    expect(workspace()).toBe(before.workspace);
  });

  it.each<[string, string | undefined, string]>([
    ['a file that cannot be read', undefined, 'No such file or directory (os error 2)'],
    ['text that is not JSON', '{ nope', 'JSON'],
    ['a record of another version', JSON.stringify(record({ schemaVersion: 2 })), 'Unsupported workspace schema version: 2. Expected 1.'],
  ])('tells the user about %s picked in the dialog, once, and changes nothing', async (_name, text, reason) => {
    if (text !== undefined) disk.set('/w/bad.pnws', text);
    dialog.open.mockResolvedValueOnce('/w/bad.pnws');
    const before = { editor: editor(), workspace: workspace() };
    await expect(loadWorkspace()).rejects.toBeDefined();
    expect(dialog.message).toHaveBeenCalledTimes(1);
    const [shown, options] = dialog.message.mock.calls[0];
    expect(shown).toMatch(/^Could not open \/w\/bad\.pnws\n\n/);
    expect(shown).toContain(reason);
    expect(options).toMatchObject({ kind: 'error' });
    expect(editor()).toBe(before.editor);
    expect(workspace()).toBe(before.workspace);
  });

  it('leaves the report of a path handed in to its caller', async () => {
    await expect(loadWorkspace('/w/none.pnws')).rejects.toBeDefined();
    expect(dialog.message).not.toHaveBeenCalled();
  });

  it('does nothing when the dialog is cancelled or answers more than one path', async () => {
    await loadWorkspace();
    dialog.open.mockResolvedValueOnce(['/w/x.pnws', '/w/y.pnws']);
    await loadWorkspace();
    expect(platform.readFile).not.toHaveBeenCalled();
    expect(strip()).toEqual([{ path: '/w/a.md', content: 'unsaved', dirty: true }]);
  });

  it('closes tabs with unsaved edits without asking', async () => {
    disk.set('/w/empty.pnws', JSON.stringify(record()));
    await loadWorkspace('/w/empty.pnws');
    expect(strip()).toEqual([{ path: null, content: '', dirty: false }]);
    expect(dialog.ask).not.toHaveBeenCalled();
    expect(workspace().workspacePath).toBe('/w/empty.pnws');
  });
});

describe('applyWorkspace', () => {
  const file = (id: string, path: string): TreeNode => ({ type: 'file', id, path });

  it('applies its steps in order: view settings one action each, tree, closing, reopening, active tab, path', async () => {
    disk.set('/a.md', 'A');
    disk.set('/b.md', 'B');
    openFile('/old.md');
    editor().addTab({ content: 'x' });
    const calls: string[] = [];
    const spy = (store: { getState(): object }, names: string[]) => {
      for (const name of names) {
        const original = (store.getState() as Record<string, (...a: unknown[]) => unknown>)[name];
        useStore(store).setState({
          [name]: (...args: unknown[]) => {
            calls.push(`${name}(${args.map((a) => JSON.stringify(a)).join(',')})`);
            return original(...args);
          },
        });
      }
    };
    const useStore = (s: object) => s as unknown as { setState(p: object): void };
    spy(useWorkspaceStore, ['setFilesPanelVisible', 'setFilesPanelWidth', 'setWordWrap', 'setLineNumbers', 'setAutoSave', 'loadTree', 'setWorkspacePath']);
    spy(useEditorStore, ['setMode', 'setPreviewZoom', 'closeTab', 'closeAllTabs', 'setActiveTab']);
    const addTabs = editor().addTabs;
    useStore(useEditorStore).setState({
      addTabs: (partials: Partial<Tab>[]) => {
        calls.push(`addTabs(${partials.map((p) => p.filePath).join(',')})`);
        return addTabs(partials);
      },
    });
    vi.mocked(platform.readFile).mockImplementation(async (path: string) => {
      calls.push(`read(${path})`);
      return disk.get(path)!;
    });

    await applyWorkspace(
      record({ tree: [file('a', '/a.md'), file('b', '/b.md')], tabs: { order: ['a', 'b'], activeId: 'a', state: {} } }),
      '/w.pnws',
    );

    const activeId = editor().tabs[0].id;
    expect(calls).toEqual([
      'setFilesPanelVisible(false)',
      'setFilesPanelWidth(333)',
      'setMode("preview")',
      'setWordWrap(false)',
      'setLineNumbers(false)',
      'setAutoSave(true)',
      'setPreviewZoom(150)',
      `loadTree(${JSON.stringify([file('a', '/a.md'), file('b', '/b.md')])})`,
      'closeAllTabs()',
      'read(/a.md)',
      'addTabs(/a.md)',
      'read(/b.md)',
      'addTabs(/b.md)',
      `setActiveTab("${activeId}")`,
      'setWorkspacePath("/w.pnws")',
    ]);
    expect(strip().map((t) => t.path)).toEqual(['/a.md', '/b.md']);
  });

  it.each([
    ['inside the splitter bounds', 333, 333],
    ['past half the window', 897, 897],
    ['ten million pixels', 10_000_000, 1040],
    ['wider than the window', 1500, 1040],
    ['below the minimum', 40, 40],
  ])('takes a recorded width %s as it stands unless it crowds out the editor of a 1280 px window', async (_, width, applied) => {
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(1280);
    await applyWorkspace(record({ view: { filesPanelWidth: width } }));
    expect(workspace().filesPanelWidth).toBe(applied);
  });

  it('reads one file after another', async () => {
    const pending: Array<() => void> = [];
    vi.mocked(platform.readFile).mockImplementation(
      (path: string) => new Promise((resolve) => pending.push(() => resolve(`text of ${path}`))),
    );
    const done = applyWorkspace(
      record({ tree: [file('a', '/a.md'), file('b', '/b.md')], tabs: { order: ['a', 'b'], activeId: 'b', state: {} } }),
    );
    await vi.waitFor(() => expect(pending).toHaveLength(1));
    await Promise.resolve();
    expect(pending).toHaveLength(1);
    pending[0]();
    await vi.waitFor(() => expect(pending).toHaveLength(2));
    pending[1]();
    await done;
    expect(activeTab().content).toBe('text of /b.md');
  });

  it('opens no tab for a file that exists but cannot be read, says so, and reopens the rest', async () => {
    disk.set('/ok.md', 'ok');
    vi.mocked(platform.readFile).mockImplementation(async (path: string) => {
      if (path === '/latin1.md') throw 'stream did not contain valid UTF-8';
      return disk.get(path)!;
    });
    await applyWorkspace(
      record({
        tree: [file('bad', '/latin1.md'), file('ok', '/ok.md')],
        tabs: { order: ['bad', 'ok'], activeId: 'bad', state: {} },
      }),
    );
    expect(strip()).toEqual([{ path: '/ok.md', content: 'ok', dirty: false }]);
    expect(vi.mocked(platform.dialog.message).mock.calls.map(([text]) => text)).toEqual([
      'Could not open /latin1.md\n\nstream did not contain valid UTF-8',
    ]);
    expect(useWorkspaceStore.getState().tree.map((n) => n.id)).toEqual(['bad', 'ok']);
  });

  const folders = (count: number) => Array.from({ length: count }, (_, i) => file(`d${i}`, `/dirs/d${i}`));
  const isADirectory = 'Is a directory (os error 21)';
  const named = (count: number) => Array.from({ length: count }, (_, i) => `/dirs/d${i}\n${isADirectory}`);

  it.each([
    [2, ['Could not open 2 files', ...named(2)]],
    [5, ['Could not open 5 files', ...named(5)]],
    [200, ['Could not open 200 files', ...named(5), 'and 195 more']],
  ])('tells of %i files that cannot be read in one message naming the first five', async (count, parts) => {
    disk.set('/ok.md', 'ok');
    vi.mocked(platform.readFile).mockImplementation(async (path: string) => {
      if (path.startsWith('/dirs/')) throw isADirectory;
      return disk.get(path)!;
    });
    const tree = [...folders(count), file('ok', '/ok.md')];
    await applyWorkspace(record({ tree, tabs: { order: tree.map((n) => n.id), activeId: 'ok', state: {} } }));
    expect(strip()).toEqual([{ path: '/ok.md', content: 'ok', dirty: false }]);
    expect(vi.mocked(platform.dialog.message).mock.calls.map(([text]) => text)).toEqual([parts.join('\n\n')]);
  });

  it('tells of the files a restored session cannot open in one message', async () => {
    vi.mocked(platform.readFile).mockImplementation(async () => {
      throw isADirectory;
    });
    const tree = folders(3);
    const session = await platform.store.load(STORE_FILE);
    await session.set(SESSION_KEY, record({ tree, tabs: { order: tree.map((n) => n.id), activeId: '', state: {} } }));
    await restoreSession();
    expect(vi.mocked(platform.dialog.message).mock.calls.map(([text]) => text)).toEqual([
      ['Could not open 3 files', ...named(3)].join('\n\n'),
    ]);
  });

  it('reopens a missing file as an empty clean tab, skips ids without a node, keeps the zoom when absent', async () => {
    disk.set('/here.md', 'here');
    editor().setPreviewZoom(80);
    const { previewZoom: _zoom, ...view } = record().view;
    await applyWorkspace(
      record({
        view,
        tree: [file('gone', '/gone.md'), file('here', '/here.md')],
        tabs: {
          order: ['nowhere', 'gone', 'here'],
          activeId: 'elsewhere',
          state: { gone: { cursor: [9, 9], scrollTop: 99, previewScrollTop: 99, selection: null } },
        },
      }),
    );
    expect(strip()).toEqual([
      { path: '/gone.md', content: '', dirty: false },
      { path: '/here.md', content: 'here', dirty: false },
    ]);
    expect(editor().tabs[0]).toMatchObject({ fileId: 'gone', cursor: [0, 0], scrollTop: 0 });
    expect(activeTab().filePath).toBe('/here.md'); // the last reopened stays active
    expect(editor().previewZoom).toBe(80);
    expect(workspace().tree[0]).not.toHaveProperty('isMissing');
    expect(workspace().workspacePath).toBeNull();
  });

  it('clamps the zoom and leaves one fresh untitled tab when nothing is reopened', async () => {
    openFile('/x.md');
    const before = editor().tabs[0].id;
    await applyWorkspace(record({ view: { ...record().view, previewZoom: 300 } }));
    expect(editor().previewZoom).toBe(200);
    expect(strip()).toEqual([{ path: null, content: '', dirty: false }]);
    expect(editor().tabs[0].id).not.toBe(before);
  });

  it('opens a path named twice in one tab and finds files inside folders', async () => {
    disk.set('/in.md', 'in folder');
    await applyWorkspace(
      record({
        tree: [{ type: 'folder', id: 'f', name: 'F', expanded: true, children: [file('in', '/in.md')] }],
        tabs: { order: ['in', 'in'], activeId: 'in', state: { in: { cursor: [0, 4] } } },
      }),
    );
    expect(strip()).toEqual([{ path: '/in.md', content: 'in folder', dirty: false }]);
    expect(activeTab()).toMatchObject({ fileId: 'in', cursor: [0, 4], scrollTop: 0, previewScrollTop: 0 });
  });

  describe('ill-formed records that pass the checks', () => {
    it.each<[string, unknown]>([
      ['members of the wrong type', { filesPanelVisible: 'yes', filesPanelWidth: '9', mode: 'split', wordWrap: 1 }],
      ['a list', [true]],
    ])('a view with %s leaves those settings as they were and applies the rest', async (_name, view) => {
      disk.set('/a.md', 'A');
      await applyWorkspace(record({ view, tree: [file('a', '/a.md')], tabs: { order: ['a'], activeId: 'a' } }));
      expect(workspace()).toMatchObject({ filesPanelVisible: true, filesPanelWidth: 260, wordWrap: true });
      expect(editor().mode).toBe('editor');
      expect(strip()).toEqual([{ path: '/a.md', content: 'A', dirty: false }]);
    });

    it.each<[string, unknown]>([
      ['not a list', { order: 'a', activeId: 'a' }],
      ['holding things that are not ids', { order: [1, null, { id: 'a' }], activeId: 'a' }],
    ])('tabs.order %s reopens nothing but applies view and tree', async (_name, tabs) => {
      disk.set('/a.md', 'A');
      openFile('/a.md');
      await applyWorkspace(record({ tree: [file('a', '/a.md')], tabs }));
      expect(workspace()).toMatchObject({ filesPanelWidth: 333, tree: [file('a', '/a.md')] });
      expect(strip()).toEqual([{ path: null, content: '', dirty: false }]);
    });

    it('reopens files with default positions when tabs.state is missing or ill-typed', async () => {
      disk.set('/a.md', 'A');
      disk.set('/b.md', 'B');
      await applyWorkspace(
        record({
          tree: [file('a', '/a.md'), file('b', '/b.md')],
          tabs: { order: ['a'], activeId: 'a' },
        }),
      );
      expect(activeTab()).toMatchObject({ content: 'A', cursor: [0, 0], scrollTop: 0, previewScrollTop: 0 });
      await applyWorkspace(
        record({
          tree: [file('a', '/a.md'), file('b', '/b.md')],
          tabs: {
            order: ['a', 'b'],
            activeId: 'a',
            state: { a: { cursor: [-1, 2], scrollTop: 'top', previewScrollTop: null }, b: 'x' },
          },
        }),
      );
      expect(editor().tabs.map((t) => [t.content, t.cursor, t.scrollTop, t.previewScrollTop])).toEqual([
        ['A', [0, 0], 0, 0],
        ['B', [0, 0], 0, 0],
      ]);
    });

    it('drops tree entries that are not nodes and gives a folder without children an empty list', async () => {
      disk.set('/a.md', 'A');
      await applyWorkspace(
        record({
          tree: [null, 'x', { type: 'file', id: 'n' }, { type: 'folder', id: 'f', name: 'F', expanded: true }, file('a', '/a.md')],
          tabs: { order: ['n', 'a'], activeId: 'a', state: {} },
        }),
      );
      expect(workspace().tree).toEqual([
        { type: 'folder', id: 'f', name: 'F', expanded: true, children: [] },
        file('a', '/a.md'),
      ]);
      expect(strip()).toEqual([{ path: '/a.md', content: 'A', dirty: false }]);
      // The tree stays usable by the store's own actions.
      expect(workspace().addFileAtRoot('/a.md')).toBe('a');
    });

    it('refuses a record that is not an object before applying anything', async () => {
      openFile('/x.md');
      const before = editor();
      await expect(applyWorkspace('garbage')).rejects.toThrow('not an object');
      expect(editor()).toBe(before);
    });
  });
});

describe('buildSnapshot', () => {
  it('records only the tabs with a path, in tab order, a later tab of the same node replacing the entry', () => {
    const a = openFile('/a.md', { cursor: [1, 1] });
    editor().addTab({ content: 'untitled' });
    const fileId = editor().tabs.find((t) => t.id === a)!.fileId;
    editor().addTab({ fileId, filePath: '/a-copy.md', cursor: [5, 5] });
    const snap = buildSnapshot(new Date(Date.UTC(2026, 0, 2)));
    expect(snap.tabs.order).toEqual([fileId, fileId]);
    expect(snap.tabs.state[fileId].cursor).toEqual([5, 5]);
    expect(snap.tabs.activeId).toBe(fileId);
    expect(snap.createdAt).toBe('2026-01-02T00:00:00.000Z');
    expect(snap.updatedAt).toBe(snap.createdAt);
    expect(snap.tree).toBe(workspace().tree);
  });
});

describe('the session', () => {
  afterEach(() => vi.useRealTimers());

  it('writes once, 500 ms after the last change of either store', async () => {
    vi.useFakeTimers();
    const stop = startSessionAutosave();
    editor().setContent('a');
    await vi.advanceTimersByTimeAsync(300);
    workspace().setWordWrap(false);
    await vi.advanceTimersByTimeAsync(300);
    editor().setContent('ab');
    await vi.advanceTimersByTimeAsync(499);
    expect(storeSaves.count).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(storeSaves.count).toBe(1);
    await vi.advanceTimersByTimeAsync(5000);
    expect(storeSaves.count).toBe(1);
    expect(storeValues(STORE_FILE).get(SESSION_KEY)).toMatchObject({ view: { wordWrap: false } });
    stop();
  });

  it('drops a waiting save when stopped and then listens no more', async () => {
    vi.useFakeTimers();
    const stop = startSessionAutosave();
    editor().setContent('a');
    stop();
    workspace().setWordWrap(false);
    await vi.advanceTimersByTimeAsync(2000);
    expect(storeSaves.count).toBe(0);
  });

  it('builds the snapshot when the store handle has come', async () => {
    let handOver!: () => void;
    const load = vi.mocked(platform.store.load);
    const real = load.getMockImplementation()!;
    load.mockImplementationOnce((path) => new Promise((resolve) => (handOver = () => resolve(real(path)))));
    const saving = saveSession();
    workspace().setFilesPanelWidth(400);
    handOver();
    await saving;
    expect(storeValues(STORE_FILE).get(SESSION_KEY)).toMatchObject({ view: { filesPanelWidth: 400 } });
  });

  it('ignores a failing store', async () => {
    vi.mocked(platform.store.load).mockRejectedValueOnce('no data directory');
    await expect(saveSession()).resolves.toBeUndefined();
    vi.mocked(platform.store.load).mockRejectedValueOnce('no data directory');
    await expect(restoreSession()).resolves.toBeUndefined();
  });

  it('comes back at the next start, without setting the workspace path', async () => {
    disk.set('/s/a.md', 'A');
    openFile('/s/a.md', { cursor: [0, 1] });
    workspace().setWorkspacePath('/s/w.pnws');
    await saveSession();
    resetStores();
    await restoreSession();
    expect(strip()).toEqual([{ path: '/s/a.md', content: 'A', dirty: false }]);
    expect(activeTab().cursor).toEqual([0, 1]);
    expect(workspace().workspacePath).toBeNull();
  });

  it('keeps a panel width past half the window as it was, and writes that width back', async () => {
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(1280);
    const session = await platform.store.load(STORE_FILE);
    await session.set(SESSION_KEY, record({ view: { filesPanelVisible: true, filesPanelWidth: 897 } }));
    await restoreSession();
    expect(workspace().filesPanelWidth).toBe(897);
    await saveSession();
    expect(storeValues(STORE_FILE).get(SESSION_KEY)).toMatchObject({ view: { filesPanelWidth: 897 } });
  });

  it.each([undefined, null, false, 0, ''])('starts with the defaults when the record is %s', async (value) => {
    if (value !== undefined) storeValues(STORE_FILE).set(SESSION_KEY, value);
    const before = editor();
    await restoreSession();
    expect(editor()).toBe(before);
  });
});
