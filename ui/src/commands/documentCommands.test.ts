import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as platform from '@/platform';
import { exportToPdf } from '@/pdf/exportPdf';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { Tab } from '@/types';
import { disk, resetPlatform } from '../../test/fakePlatform';
import { createDocumentCommands, type DocumentCommands } from './documentCommands';

vi.mock('@/platform', () => import('../../test/fakePlatform'));
vi.mock('@/pdf/exportPdf', () => ({ exportToPdf: vi.fn(async () => {}) }));

const dialog = vi.mocked(platform.dialog);
const writeFile = vi.mocked(platform.writeFile);
const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();
const active = () => editor().tabs.find((t) => t.id === editor().activeTabId)!;

function tabWith(fields: Partial<Tab>): string {
  const id = editor().addTab({ content: 'x' });
  editor().updateTab(id, fields);
  return id;
}

/** A promise and the functions that settle it, for writes and dialogs that a test holds open. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

let commands: DocumentCommands;
const workspaceCommands = { saveWorkspace: vi.fn(async () => {}), loadWorkspace: vi.fn(async () => {}) };
const showShortcuts = vi.fn();

beforeEach(() => {
  resetStores();
  resetPlatform();
  vi.mocked(exportToPdf).mockReset();
  for (const fn of [...Object.values(workspaceCommands), showShortcuts]) fn.mockClear();
  commands = createDocumentCommands({ isSavingRef: { current: false }, workspace: workspaceCommands, showShortcuts });
});

describe('handleNew and handleOpen', () => {
  it('adds an empty tab, whatever it is given', () => {
    editor().setContent('busy');
    (commands.handleNew as (arg: unknown) => void)({ filePath: '/ignored.md' });
    expect(editor().tabs).toHaveLength(2);
    expect(active()).toMatchObject({ filePath: null, content: '' });
  });

  it('opens the chosen file into the pristine tab and adds it to the tree', async () => {
    disk.set('/n/a.md', 'text');
    dialog.open.mockResolvedValueOnce('/n/a.md');
    await commands.handleOpen();
    expect(dialog.open).toHaveBeenCalledWith(
      expect.objectContaining({
        filters: [
          { name: 'Markdown', extensions: ['md', 'markdown', 'txt'] },
          { name: 'JSON', extensions: ['json'] },
        ],
      }),
    );
    expect(editor().tabs).toHaveLength(1);
    const node = workspace().tree[0];
    expect(active()).toMatchObject({ filePath: '/n/a.md', content: 'text', isDirty: false, fileId: node.id });
  });

  it('activates the tab that already shows the file and keeps its text', async () => {
    disk.set('/n/a.md', 'disk');
    const id = tabWith({ filePath: '/n/a.md', content: 'edited', isDirty: true });
    editor().addTab({ content: 'other' });
    dialog.open.mockResolvedValueOnce('/n/a.md');
    await commands.handleOpen();
    expect(active()).toMatchObject({ id, content: 'edited', isDirty: true });
  });

  it.each([
    ['the dialog is cancelled', () => dialog.open.mockResolvedValueOnce(null)],
    ['the file cannot be read', () => dialog.open.mockResolvedValueOnce('/n/missing.md')],
  ])('adds nothing when %s', async (_name, arrange) => {
    arrange();
    await expect(commands.handleOpen()).resolves.toBeUndefined();
    expect(workspace().tree).toEqual([]);
    expect(editor().tabs).toHaveLength(1);
  });
});

describe('handleSave and handleSaveAs', () => {
  it('writes a tab with a path there and marks it clean', async () => {
    tabWith({ filePath: '/d/a.md', content: 'new text', isDirty: true });
    await commands.handleSave();
    expect(disk.get('/d/a.md')).toBe('new text');
    expect(active().isDirty).toBe(false);
    expect(dialog.save).not.toHaveBeenCalled();
  });

  it('keeps a tab dirty when its text changed while the write ran', async () => {
    const id = tabWith({ filePath: '/d/a.md', content: 'v1', isDirty: true });
    const write = deferred<null>();
    writeFile.mockReturnValueOnce(write.promise);
    const saving = commands.handleSave();
    editor().updateTab(id, { content: 'v2', isDirty: true });
    write.resolve(null);
    await saving;
    expect(active()).toMatchObject({ content: 'v2', isDirty: true });
  });

  it('asks for a path for an untitled tab and ties the tab to the new root node', async () => {
    const id = tabWith({ content: 'draft', isDirty: true });
    dialog.save.mockResolvedValueOnce('/x/new.md');
    await commands.handleSave();
    expect(dialog.save).toHaveBeenCalledWith({
      filters: [
        { name: 'Markdown', extensions: ['md'] },
        { name: 'JSON', extensions: ['json'] },
      ],
      defaultPath: 'untitled.md',
    });
    expect(disk.get('/x/new.md')).toBe('draft');
    const node = workspace().tree.at(-1)!;
    expect(node).toMatchObject({ type: 'file', path: '/x/new.md' });
    expect(editor().tabs.find((t) => t.id === id)).toMatchObject({
      filePath: '/x/new.md',
      isDirty: false,
      fileId: node.id,
    });
  });

  it.each([
    ['/data/config.json', 'untitled.json'],
    ['/data/UPPER.JSON', 'untitled.json'],
    ['/notes/a.md', 'untitled.md'],
    [null, 'untitled.md'],
  ])('Save As of a tab for %s proposes %s', async (filePath, proposed) => {
    tabWith({ filePath });
    await commands.handleSaveAs();
    expect(dialog.save).toHaveBeenCalledWith(expect.objectContaining({ defaultPath: proposed }));
  });

  it('Save As onto a path inside a folder adds no node and takes that child id; the old node stays', async () => {
    const folder = workspace().addVirtualFolder('F');
    const childId = workspace().addFileToFolder(folder, '/f/b.md');
    const oldNode = workspace().addFileAtRoot('/f/a.md');
    tabWith({ filePath: '/f/a.md', fileId: oldNode, isDirty: true });
    const treeSize = workspace().tree.length;
    dialog.save.mockResolvedValueOnce('/f/b.md');
    await commands.handleSaveAs();
    expect(workspace().tree).toHaveLength(treeSize);
    expect(active()).toMatchObject({ filePath: '/f/b.md', fileId: childId, isDirty: false });
  });

  it.each([
    ['the dialog is cancelled', () => dialog.save.mockResolvedValueOnce(null)],
    [
      'the write fails',
      () => {
        dialog.save.mockResolvedValueOnce('/ro/a.md');
        writeFile.mockRejectedValueOnce('Permission denied (os error 13)');
      },
    ],
  ])('leaves the tab as it was when %s', async (_name, arrange) => {
    tabWith({ content: 'draft', isDirty: true });
    const before = active();
    const treeBefore = workspace().tree;
    arrange();
    await expect(commands.handleSave()).resolves.toBeUndefined();
    expect(active()).toBe(before);
    expect(workspace().tree).toBe(treeBefore);
  });

  it('opens one dialog for two quick saves of an untitled tab, and saves again once the first ends', async () => {
    tabWith({ content: 'draft', isDirty: true });
    const answer = deferred<string | null>();
    dialog.save.mockReturnValueOnce(answer.promise);
    const first = commands.handleSave();
    await commands.handleSave();
    await commands.handleSaveAs();
    expect(dialog.save).toHaveBeenCalledTimes(1);
    answer.resolve(null);
    await first;
    await commands.handleSave();
    expect(dialog.save).toHaveBeenCalledTimes(2);
  });

  it('clears the guard after a failed write', async () => {
    tabWith({ filePath: '/d/a.md', isDirty: true });
    writeFile.mockRejectedValueOnce('Disk full (os error 28)');
    await commands.handleSave();
    expect(active().isDirty).toBe(true);
    await commands.handleSave();
    expect(active().isDirty).toBe(false);
  });

  it('marks the tab it started with, whichever tab is active when the write ends', async () => {
    const id = tabWith({ filePath: '/d/a.md', isDirty: true });
    const write = deferred<null>();
    writeFile.mockReturnValueOnce(write.promise);
    const saving = commands.handleSave();
    editor().addTab({ content: 'other', isDirty: true });
    write.resolve(null);
    await saving;
    expect(editor().tabs.find((t) => t.id === id)!.isDirty).toBe(false);
    expect(active()).toMatchObject({ content: 'other', isDirty: true });
  });
});

describe('failures the user is told about', () => {
  const shown = () => dialog.message.mock.calls.map(([text]) => text);

  it.each<[string, () => Promise<void>, () => void, string]>([
    [
      'Save of a file',
      () => commands.handleSave(),
      () => void tabWith({ filePath: '/ro/a.md', isDirty: true }),
      'Could not save /ro/a.md\n\nPermission denied (os error 13)',
    ],
    [
      'Save As',
      () => commands.handleSaveAs(),
      () => {
        tabWith({ filePath: '/ro/a.md', isDirty: true });
        dialog.save.mockResolvedValueOnce('/ro/b.md');
      },
      'Could not save /ro/b.md\n\nPermission denied (os error 13)',
    ],
    [
      'Save All',
      () => commands.handleSaveAll(),
      () => void tabWith({ filePath: '/ro/c.md', isDirty: true }),
      'Could not save /ro/c.md\n\nPermission denied (os error 13)',
    ],
  ])('a failed %s shows the path and the error, and the tab stays as it was', async (_name, run, arrange, text) => {
    arrange();
    const before = { ...active() };
    writeFile.mockRejectedValue('Permission denied (os error 13)');
    await run();
    expect(shown()).toEqual([text]);
    expect(dialog.message.mock.calls[0][1]).toMatchObject({ kind: 'error' });
    expect(active()).toMatchObject({ filePath: before.filePath, fileId: before.fileId, isDirty: true });
  });

  it('a failed Open shows the path and the error and opens nothing', async () => {
    dialog.open.mockResolvedValueOnce('/n/latin1.md');
    vi.mocked(platform.readFile).mockRejectedValueOnce('stream did not contain valid UTF-8');
    await commands.handleOpen();
    expect(shown()).toEqual(['Could not open /n/latin1.md\n\nstream did not contain valid UTF-8']);
    expect(editor().tabs.map((t) => t.filePath)).toEqual([null]);
    expect(workspace().tree).toEqual([]);
  });

  it('a cancelled dialog says nothing', async () => {
    await commands.handleOpen();
    await commands.handleSaveAs();
    expect(dialog.message).not.toHaveBeenCalled();
  });
});

describe('handleSaveAll', () => {
  it('writes the dirty tabs that have a path, in strip order, and nothing else', async () => {
    const untitled = tabWith({ content: 'u', isDirty: true });
    tabWith({ filePath: '/s/dirty.md', content: 'd', isDirty: true });
    tabWith({ filePath: '/s/clean.md', content: 'c', isDirty: false });
    tabWith({ filePath: '/s/dirty2.md', content: 'd2', isDirty: true });
    await commands.handleSaveAll();
    expect(writeFile.mock.calls).toEqual([
      ['/s/dirty.md', 'd'],
      ['/s/dirty2.md', 'd2'],
    ]);
    expect(dialog.save).not.toHaveBeenCalled();
    expect(editor().tabs.filter((t) => t.isDirty).map((t) => t.id)).toEqual([untitled]);
  });

  it('stops at a failed write: it and the tabs after it stay dirty', async () => {
    tabWith({ filePath: '/s/1.md', isDirty: true });
    tabWith({ filePath: '/s/2.md', isDirty: true });
    tabWith({ filePath: '/s/3.md', isDirty: true });
    writeFile.mockImplementation(async (path) => {
      if (path === '/s/2.md') throw 'I/O error (os error 5)';
      return null;
    });
    await expect(commands.handleSaveAll()).resolves.toBeUndefined();
    expect(writeFile).toHaveBeenCalledTimes(2);
    expect(editor().tabs.filter((t) => t.filePath).map((t) => t.isDirty)).toEqual([false, true, true]);
  });

  it('writes the text each tab had when it started and is not held back by a running save', async () => {
    const isSavingRef = { current: true };
    commands = createDocumentCommands({ isSavingRef, workspace: workspaceCommands, showShortcuts });
    const first = tabWith({ filePath: '/s/1.md', content: 'one', isDirty: true });
    tabWith({ filePath: '/s/2.md', content: 'two', isDirty: true });
    const write = deferred<null>();
    writeFile.mockReturnValueOnce(write.promise);
    const saving = commands.handleSaveAll();
    editor().updateTab(editor().tabs.at(-1)!.id, { content: 'two, later' });
    write.resolve(null);
    await saving;
    expect(disk.get('/s/2.md')).toBe('two');
    expect(editor().tabs.find((t) => t.id === first)!.isDirty).toBe(false);
    expect(editor().tabs.at(-1)!.isDirty).toBe(true);
  });
});

describe('handleExportPdf', () => {
  const exportMock = vi.mocked(exportToPdf);

  it.each([
    ['/docs/report.final.md', 'report.final', '/docs'],
    ['/docs/README', 'README', '/docs'],
    ['/home/.notes', 'Untitled', '/home'],
    ['C:\\docs\\memo.md', 'memo', 'C:\\docs'],
    [null, 'Untitled', null],
  ])('exports %s under the name %s beside it, with that title meanwhile', async (filePath, name, folder) => {
    tabWith({ filePath, content: '# Body' });
    vi.mocked(platform.appWindow.getTitle).mockResolvedValueOnce('old — Penwick');
    const titles: string[] = [];
    vi.mocked(platform.appWindow.setTitle).mockImplementation(async (t) => {
      titles.push(t);
      return null;
    });
    exportMock.mockImplementationOnce(async () => {
      expect(titles).toEqual([name]);
    });
    await commands.handleExportPdf();
    expect(exportMock).toHaveBeenCalledWith('# Body', name, folder);
    expect(titles).toEqual([name, 'old — Penwick']);
  });

  it('logs a failed export and still puts the title back', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    exportMock.mockRejectedValueOnce(new Error('render failed'));
    await commands.handleExportPdf();
    expect(log).toHaveBeenCalledWith('Export to PDF failed:', new Error('render failed'));
    expect(vi.mocked(platform.appWindow.setTitle).mock.calls.at(-1)).toEqual(['Untitled — Penwick']);
  });

  it('exports without putting a title back when reading the title fails', async () => {
    vi.mocked(platform.appWindow.getTitle).mockRejectedValueOnce('not allowed');
    vi.mocked(platform.appWindow.setTitle).mockRejectedValue('not allowed');
    await commands.handleExportPdf();
    expect(exportMock).toHaveBeenCalledTimes(1);
    expect(platform.appWindow.setTitle).toHaveBeenCalledTimes(1);
  });
});

describe('workspace and dialog handlers', () => {
  it('call the workspace commands without a path and swallow their failures', async () => {
    workspaceCommands.saveWorkspace.mockRejectedValueOnce('Permission denied (os error 13)');
    workspaceCommands.loadWorkspace.mockRejectedValueOnce(new Error('Invalid workspace file: missing tabs'));
    await expect(commands.handleSaveWorkspace()).resolves.toBeUndefined();
    await expect(commands.handleLoadWorkspace()).resolves.toBeUndefined();
    expect(workspaceCommands.saveWorkspace).toHaveBeenCalledWith();
    expect(workspaceCommands.loadWorkspace).toHaveBeenCalledWith();
    commands.handleShowShortcuts();
    expect(showShortcuts).toHaveBeenCalledTimes(1);
  });
});
