import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode, FolderNode, TreeNode } from '@/types';
import { dialog, disk, opener, readFile, renameFile, resetPlatform } from '../../../test/fakePlatform';
import { FilesPanel, type FilesPanelHandle } from './FilesPanel';
import { handleTreeDragEnd } from './TreeDnd';

vi.mock('@/platform', () => import('../../../test/fakePlatform'));

const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();

const file = (id: string, path = `/d/${id}.md`): FileNode => ({ type: 'file', id, path });
const folder = (id: string, children: FileNode[], name = id): FolderNode => ({
  type: 'folder',
  id,
  name,
  expanded: true,
  children,
});

/** The tree as ids: root entries in order, a folder as "F[a,b]". */
const shape = () =>
  workspace()
    .tree.map((n) => (n.type === 'file' ? n.id : `${n.id}[${n.children.map((c) => c.id).join(',')}]`))
    .join(' ');

const tabsShown = () => editor().tabs.map((t) => `${t.fileId}:${t.filePath}`);

function renderPanel(tree: TreeNode[]) {
  workspace().loadTree(tree);
  const ref = { current: null as FilesPanelHandle | null };
  render(<FilesPanel ref={ref} className="extra" style={{ width: 222 }} />);
  return ref;
}

const panel = () => screen.getByTestId('files-panel');
const row = (id: string) => screen.getByTestId(`file-item-${id}`);
const folderRow = (id: string) => within(screen.getByTestId(`folder-item-${id}`)).getAllByRole('button')[0];
const menuItems = () => within(screen.getByTestId('context-menu')).getAllByRole('menuitem').map((b) => b.textContent);
const renameField = () => screen.getByRole('textbox', { name: 'Name' });

async function focusedRenameField(): Promise<HTMLInputElement> {
  const field = renameField() as HTMLInputElement;
  await vi.waitFor(() => expect(field).toHaveFocus());
  return field;
}

function openTab(fileId: string, filePath: string, isDirty = false) {
  editor().addTab({ fileId, filePath, content: `text of ${filePath}`, isDirty });
}

async function pressDelete(key = 'Delete'): Promise<boolean> {
  let notPrevented = true;
  await act(async () => {
    notPrevented = fireEvent.keyDown(panel(), { key });
  });
  return notPrevented;
}

async function chooseFromMenu(rowElement: HTMLElement, label: string) {
  fireEvent.contextMenu(rowElement, { clientX: 40, clientY: 70 });
  await act(async () => {
    fireEvent.click(within(screen.getByTestId('context-menu')).getByRole('menuitem', { name: label }));
  });
}

beforeEach(() => {
  resetStores();
  resetPlatform();
});

describe('drawing the panel', () => {
  it('shows the empty text, and its header button still adds a folder being named', async () => {
    renderPanel([]);
    expect(panel()).toHaveClass('extra');
    expect(panel()).toHaveStyle({ width: '222px' });
    expect(screen.getByTestId('files-tree')).toHaveTextContent('Open or create files to get started');
    fireEvent.click(screen.getByTitle('New Virtual Folder'));
    const [added] = workspace().tree as FolderNode[];
    expect(added).toMatchObject({ type: 'folder', name: 'New Folder', expanded: true, children: [] });
    const field = await focusedRenameField();
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 'New Folder'.length]);
    expect(screen.queryByText('Open or create files to get started')).toBeNull();
  });

  it('marks the active file bold, the file of a dirty first tab italic and a missing file dim', () => {
    renderPanel([file('a'), { ...file('gone'), isMissing: true }, folder('F', [file('b')])]);
    openTab('b', '/d/b.md', true);
    openTab('a', '/d/a.md');
    act(() => editor().updateTab(editor().tabs[0].id, { isDirty: true }));
    expect(row('a')).toHaveClass('font-bold');
    expect(row('a')).toHaveAttribute('title', '/d/a.md');
    expect(row('b')).toHaveClass('italic');
    expect(row('b')).not.toHaveClass('font-bold');
    expect(row('gone')).toHaveClass('opacity-50');
    expect(row('a')).not.toHaveClass('italic', 'opacity-50');
  });

  it('shows a missing file at half opacity and the others whole, with the classes as the page styles them', () => {
    const sheet = document.createElement('style');
    sheet.textContent = '.opacity-50 { opacity: 0.5; }';
    document.head.append(sheet);
    try {
      renderPanel([file('a'), { ...file('gone'), isMissing: true }]);
      expect(getComputedStyle(row('gone')).opacity).toBe('0.5');
      expect(getComputedStyle(row('a')).opacity).toBe('1');
    } finally {
      sheet.remove();
    }
  });

  it('shows an entry with an empty path as "Untitled" without a tooltip', () => {
    renderPanel([folder('F', [file('u', '')])]);
    expect(row('u')).toHaveTextContent('Untitled');
    expect(row('u')).not.toHaveAttribute('title');
  });

  it('draws no file rows for a collapsed folder', () => {
    renderPanel([{ ...folder('F', [file('a')]), expanded: false }]);
    expect(screen.queryByTestId('file-item-a')).toBeNull();
    fireEvent.click(folderRow('F'));
    expect(row('a')).toBeInTheDocument();
  });

  it('adds a folder being named through its handle', async () => {
    const ref = renderPanel([file('a')]);
    act(() => ref.current!.triggerNewFolder());
    expect(workspace().tree.map((n) => n.type)).toEqual(['file', 'folder']);
    await focusedRenameField();
  });
});

describe('opening a row', () => {
  it('only activates the tab that already shows the path', async () => {
    renderPanel([file('a'), file('b')]);
    openTab('a', '/d/a.md');
    openTab('b', '/d/b.md');
    await act(async () => fireEvent.click(row('a')));
    expect(editor().activeTabId).toBe(editor().tabs[0].id);
    expect(readFile).not.toHaveBeenCalled();
    expect(editor().tabs).toHaveLength(2);
  });

  it('reads the file into a clean tab carrying the entry id', async () => {
    disk.set('/d/a.md', '# A');
    renderPanel([file('a')]);
    await act(async () => fireEvent.click(row('a')));
    expect(editor().tabs).toMatchObject([{ fileId: 'a', filePath: '/d/a.md', content: '# A', isDirty: false }]);
  });

  it('opens a file that is gone as an empty clean tab', async () => {
    renderPanel([file('a'), file('gone')]);
    openTab('a', '/d/a.md');
    await act(async () => fireEvent.click(row('gone')));
    expect(editor().tabs[1]).toMatchObject({ fileId: 'gone', filePath: '/d/gone.md', content: '', isDirty: false });
    expect(editor().activeTabId).toBe(editor().tabs[1].id);
  });

  it('"Open" from the menu opens the first entry with that path', async () => {
    disk.set('/d/same.md', 'same');
    renderPanel([file('first', '/d/same.md'), folder('F', [file('second', '/d/same.md')])]);
    await chooseFromMenu(row('second'), 'Open');
    expect(editor().tabs).toMatchObject([{ fileId: 'first', filePath: '/d/same.md' }]);
    expect(screen.queryByTestId('context-menu')).toBeNull();
  });
});

describe('Delete and Backspace', () => {
  const select = (element: HTMLElement) => fireEvent.contextMenu(element);

  it('do nothing, and keep their default, when nothing is selected', async () => {
    renderPanel([file('a')]);
    expect(await pressDelete()).toBe(true);
    expect(shape()).toBe('a');
  });

  it('remove a folder without files without a question', async () => {
    renderPanel([file('a'), folder('F', [])]);
    select(folderRow('F'));
    expect(await pressDelete('Backspace')).toBe(false);
    expect(dialog.confirm).not.toHaveBeenCalled();
    expect(shape()).toBe('a');
  });

  it('ask before a folder with files goes; yes moves its files to the end of the root', async () => {
    renderPanel([folder('F', [file('x'), file('y')], 'Notes'), file('a')]);
    openTab('x', '/d/x.md');
    dialog.confirm.mockResolvedValue(true);
    select(folderRow('F'));
    await pressDelete();
    expect(dialog.confirm).toHaveBeenCalledWith('"Notes" contains files. Move them to root?');
    expect(shape()).toBe('a x y');
    expect(tabsShown()).toEqual(['x:/d/x.md']);
  });

  it('leave everything, the selection included, when the answer is no', async () => {
    renderPanel([folder('F', [file('x')])]);
    select(folderRow('F'));
    dialog.confirm.mockResolvedValue(false);
    await pressDelete();
    expect(shape()).toBe('F[x]');
    dialog.confirm.mockResolvedValue(true);
    await pressDelete();
    expect(shape()).toBe('x');
  });

  it('remove nothing when the question cannot be asked', async () => {
    renderPanel([folder('F', [file('x')])]);
    select(folderRow('F'));
    dialog.confirm.mockRejectedValue('no dialog');
    await pressDelete();
    expect(shape()).toBe('F[x]');
  });

  it.each([
    ['a root file', [file('a'), file('b')], 'b'],
    ['a file in a folder', [folder('F', [file('a'), file('b')])], 'F[b]'],
  ])('remove %s and close only the tab with its id', async (_kind, tree, left) => {
    renderPanel(tree);
    openTab('other', '/d/a.md');
    editor().addTab({ fileId: 'a', filePath: null, content: 'tab of a', isDirty: true });
    select(row('a'));
    await pressDelete();
    expect(shape()).toBe(left);
    expect(tabsShown()).toEqual(['other:/d/a.md']);
    // The selection is gone: a second press removes nothing more.
    await pressDelete();
    expect(shape()).toBe(left);
  });

  it.each([
    ['an empty folder goes without a question', folder('F', []), 'a', false],
    ['a folder with files asks first', folder('F', [file('x')], 'Notes'), 'a x', true],
  ])('act on the folder row clicked after a file was opened: %s', async (_name, clicked, left, asks) => {
    disk.set('/d/a.md', '# A');
    renderPanel([file('a'), clicked]);
    await act(async () => fireEvent.click(row('a')));
    editor().setContent('unsaved');
    editor().setDirty(true);
    dialog.confirm.mockResolvedValue(true);
    fireEvent.click(folderRow('F'));
    await pressDelete();
    expect(dialog.confirm).toHaveBeenCalledTimes(asks ? 1 : 0);
    expect(shape()).toBe(left);
    expect(editor().tabs).toMatchObject([{ fileId: 'a', content: 'unsaved', isDirty: true }]);
  });

  it('only edit the text while a rename field is open', async () => {
    renderPanel([file('a'), folder('F', [file('b')])]);
    select(row('a'));
    fireEvent.keyDown(document, { key: 'Escape' });
    fireEvent.doubleClick(folderRow('F'));
    const field = await focusedRenameField();
    expect(fireEvent.keyDown(field, { key: 'Backspace' })).toBe(true);
    expect(shape()).toBe('a F[b]');
  });
});

describe('the context menu', () => {
  it('lists the file items, with one "Move to" per root folder', () => {
    renderPanel([folder('F', [file('a')], 'Notes'), file('b'), folder('G', [], 'Drafts')]);
    fireEvent.contextMenu(row('a'), { clientX: 33, clientY: 44 });
    expect(menuItems()).toEqual([
      'Open',
      'Show in Files',
      'Rename',
      'Move to "Notes"',
      'Move to "Drafts"',
      'Remove from Panel',
      'New Virtual Folder',
    ]);
    const menu = screen.getByTestId('context-menu');
    expect(menu.parentElement).toBe(document.body);
    expect(menu).toHaveStyle({ left: '33px', top: '44px' });
    expect(within(menu).getAllByRole('separator')).toHaveLength(3);
  });

  it('lists the folder items, and with no folders keeps one separator before "Remove from Panel"', () => {
    renderPanel([file('b'), folder('G', [])]);
    fireEvent.contextMenu(folderRow('G'));
    expect(menuItems()).toEqual(['New File in Folder', 'Rename Folder', 'Remove Folder', 'New Virtual Folder']);
    act(() => workspace().loadTree([file('b')]));
    fireEvent.contextMenu(row('b'));
    expect(menuItems()).toEqual(['Open', 'Show in Files', 'Rename', 'Remove from Panel', 'New Virtual Folder']);
    expect(within(screen.getByTestId('context-menu')).getAllByRole('separator')).toHaveLength(2);
  });

  it('closes on a press outside and on Escape, and stays open on a press inside', () => {
    renderPanel([file('a')]);
    fireEvent.contextMenu(row('a'));
    fireEvent.mouseDown(screen.getByTestId('context-menu'));
    expect(screen.getByTestId('context-menu')).toBeInTheDocument();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByTestId('context-menu')).toBeNull();
    fireEvent.contextMenu(row('a'));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByTestId('context-menu')).toBeNull();
  });

  it('"Move to" puts the file at the end of that folder', async () => {
    renderPanel([file('x'), folder('F', [file('a'), file('b')], 'Notes')]);
    await chooseFromMenu(row('x'), 'Move to "Notes"');
    expect(shape()).toBe('F[a,b,x]');
    await chooseFromMenu(row('a'), 'Move to "Notes"');
    expect(shape()).toBe('F[b,x,a]');
  });

  it('"Remove from Panel" closes the tab with the path, whatever its id', async () => {
    renderPanel([file('a'), file('b')]);
    openTab('elsewhere', '/d/a.md');
    openTab('b', '/d/b.md');
    await chooseFromMenu(row('a'), 'Remove from Panel');
    expect(shape()).toBe('b');
    expect(tabsShown()).toEqual(['b:/d/b.md']);
  });

  it('"Show in Files" asks the opener for the one path and closes even when it fails', async () => {
    renderPanel([file('a')]);
    opener.revealItemInDir.mockRejectedValue('No such file or directory (os error 2)');
    await chooseFromMenu(row('a'), 'Show in Files');
    expect(opener.revealItemInDir).toHaveBeenCalledWith(['/d/a.md']);
    expect(screen.queryByTestId('context-menu')).toBeNull();
  });

  it('"New File in Folder" adds one "Untitled" entry however often it is chosen', async () => {
    renderPanel([folder('F', [file('a')])]);
    await chooseFromMenu(folderRow('F'), 'New File in Folder');
    await chooseFromMenu(folderRow('F'), 'New File in Folder');
    const [f] = workspace().tree as FolderNode[];
    expect(f.children.map((c) => c.path)).toEqual(['/d/a.md', '']);
    expect(editor().tabs.map((t) => t.filePath)).toEqual([null]);
  });

  it.each([
    ['yes', true, 'a x y'],
    ['no', false, 'a'],
  ])('"Remove Folder" closes its tabs before asking; %s keeps its files at the root', async (_a, yes, left) => {
    renderPanel([folder('F', [file('x'), file('y')], 'Notes'), file('a')]);
    openTab('x', '/d/x.md');
    openTab('a', '/d/a.md');
    let tabsWhenAsked: string[] = [];
    dialog.confirm.mockImplementation(async () => {
      tabsWhenAsked = tabsShown();
      return yes;
    });
    await chooseFromMenu(folderRow('F'), 'Remove Folder');
    expect(dialog.confirm).toHaveBeenCalledWith('"Notes" contains files. Move them to root?');
    expect(tabsWhenAsked).toEqual(['a:/d/a.md']);
    expect(shape()).toBe(left);
    expect(screen.queryByTestId('context-menu')).toBeNull();
  });

  it('"Remove Folder" on an empty folder asks nothing', async () => {
    renderPanel([folder('F', []), file('a')]);
    await chooseFromMenu(folderRow('F'), 'Remove Folder');
    expect(dialog.confirm).not.toHaveBeenCalled();
    expect(shape()).toBe('a');
  });

  it('"New Virtual Folder" adds a folder and opens its rename field', async () => {
    renderPanel([file('a')]);
    await chooseFromMenu(row('a'), 'New Virtual Folder');
    expect((workspace().tree[1] as FolderNode).name).toBe('New Folder');
    await focusedRenameField();
    // The whole name is selected: typing replaces it.
    await userEvent.keyboard('Ideas{Enter}');
    expect((workspace().tree[1] as FolderNode).name).toBe('Ideas');
  });
});

describe('renaming a file', () => {
  async function renameThroughMenu(id: string, typed: string) {
    await chooseFromMenu(row(id), 'Rename');
    const field = await focusedRenameField();
    expect(field.value).toBe(`${id}.md`);
    await userEvent.clear(field);
    await userEvent.type(field, typed);
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    return field;
  }

  it('renames the file on disk, its entry and its tab, keeping the tab dirty', async () => {
    disk.set('/d/a.md', 'on disk');
    renderPanel([folder('F', [file('a')])]);
    openTab('a', '/d/a.md', true);
    const field = await renameThroughMenu('a', '  plan.md ');
    fireEvent.blur(field);
    expect(renameFile).toHaveBeenCalledTimes(1);
    expect(renameFile).toHaveBeenCalledWith('/d/a.md', '/d/plan.md');
    expect((workspace().tree[0] as FolderNode).children[0].path).toBe('/d/plan.md');
    expect(editor().tabs[0]).toMatchObject({ filePath: '/d/plan.md', isDirty: true });
    expect(row('a')).toHaveTextContent('plan.md');
  });

  it('keeps the old path and tells the user when the rename fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    renameFile.mockRejectedValue('File exists (os error 17)');
    renderPanel([file('a')]);
    openTab('a', '/d/a.md');
    await renameThroughMenu('a', 'taken.md');
    expect(error).toHaveBeenCalledWith('Failed to rename file:', 'File exists (os error 17)');
    expect(dialog.message).toHaveBeenCalledWith(
      expect.stringContaining('File exists (os error 17)'),
      expect.objectContaining({ kind: 'error' }),
    );
    expect(workspace().tree[0]).toMatchObject({ path: '/d/a.md' });
    expect(editor().tabs[0].filePath).toBe('/d/a.md');
    expect(screen.queryByRole('textbox')).toBeNull();
  });

  it.each([['a.md'], ['   ']])('ends without a rename for the name %j', async (typed) => {
    renderPanel([file('a')]);
    await renameThroughMenu('a', typed);
    expect(renameFile).not.toHaveBeenCalled();
    expect(screen.queryByRole('textbox')).toBeNull();
  });

  it('cancels on Escape, which goes no further', async () => {
    const pageEscape = vi.fn();
    const onKey = (e: KeyboardEvent) => e.key === 'Escape' && pageEscape();
    document.addEventListener('keydown', onKey);
    renderPanel([file('a')]);
    await chooseFromMenu(row('a'), 'Rename');
    const field = await focusedRenameField();
    await userEvent.type(field, 'x');
    fireEvent.keyDown(field, { key: 'Escape' });
    document.removeEventListener('keydown', onKey);
    expect(pageEscape).not.toHaveBeenCalled();
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(renameFile).not.toHaveBeenCalled();
  });
});

describe('renaming a folder', () => {
  it('a double click on a collapsed folder leaves it collapsed and opens its field', async () => {
    renderPanel([{ ...folder('F', [file('a')], 'Notes'), expanded: false }]);
    const target = folderRow('F');
    fireEvent.click(target);
    fireEvent.click(target);
    fireEvent.doubleClick(target);
    expect(workspace().tree[0]).toMatchObject({ expanded: false });
    const field = await focusedRenameField();
    expect(field.value).toBe('Notes');
  });

  it.each([
    ['a new name', ' Drafts ', 'Drafts'],
    ['a blank name', '  ', 'Notes'],
  ])('with %s ends as %j', async (_case, typed, name) => {
    renderPanel([folder('F', [], 'Notes')]);
    await chooseFromMenu(folderRow('F'), 'Rename Folder');
    const field = await focusedRenameField();
    await userEvent.clear(field);
    await userEvent.type(field, typed);
    fireEvent.blur(field);
    expect(workspace().tree[0]).toMatchObject({ name });
    expect(screen.queryByRole('textbox')).toBeNull();
  });
});

describe('dragging a row', () => {
  it('moves through the drop rule when the drag ends', () => {
    workspace().loadTree([file('A'), file('B'), folder('F', [file('a')])]);
    handleTreeDragEnd({ active: { id: 'A' }, over: { id: 'F' } } as Parameters<typeof handleTreeDragEnd>[0]);
    expect(shape()).toBe('B F[a] A');
    handleTreeDragEnd({ active: { id: 'F' }, over: { id: 'a' } } as Parameters<typeof handleTreeDragEnd>[0]);
    expect(shape()).toBe('B F[a] A');
    handleTreeDragEnd({ active: { id: 'B' }, over: null } as Parameters<typeof handleTreeDragEnd>[0]);
    expect(shape()).toBe('B F[a] A');
  });
});
