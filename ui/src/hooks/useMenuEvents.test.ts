import { history } from '@codemirror/commands';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EditorHandle } from '@/components/editor/Editor';
import type { FilesPanelHandle } from '@/components/filesPanel/FilesPanel';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { emit, listenerCount, resetPlatform } from '../../test/fakePlatform';
import type { DocumentCommands } from '@/commands/documentCommands';
import { MENU_EVENT, useMenuEvents, type MenuTargets } from './useMenuEvents';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();

let view: EditorView;
let targets: MenuTargets;
const editorRef: { current: EditorHandle | null } = { current: null };
const filesPanelRef: { current: FilesPanelHandle | null } = { current: null };

function makeView(): EditorView {
  return new EditorView({
    state: EditorState.create({ doc: 'start', extensions: [history()] }),
    parent: document.body,
  });
}

function type(text: string) {
  view.dispatch({ changes: { from: view.state.doc.length, insert: text }, userEvent: 'input.type' });
}

const searchPanelOpen = () => view.dom.querySelector('.cm-search') !== null;

async function mountMenu() {
  const hook = renderHook(() => useMenuEvents(targets));
  await vi.waitFor(() => expect(listenerCount(MENU_EVENT)).toBe(1));
  return hook;
}

beforeEach(() => {
  resetStores();
  resetPlatform();
  view = makeView();
  editorRef.current = { view };
  filesPanelRef.current = { triggerNewFolder: vi.fn() };
  const handler = () => vi.fn(async () => {});
  const commands: DocumentCommands = {
    handleNew: vi.fn(),
    handleOpen: handler(),
    handleSave: handler(),
    handleSaveAs: handler(),
    handleSaveAll: handler(),
    handleExportPdf: handler(),
    handleSaveWorkspace: handler(),
    handleLoadWorkspace: handler(),
    handleShowShortcuts: vi.fn(),
  };
  targets = { commands, editorRef, filesPanelRef, showAbout: vi.fn() };
});

afterEach(() => view.destroy());

describe('menu dispatch', () => {
  it.each<[string, keyof DocumentCommands]>([
    ['menu-new-file', 'handleNew'],
    ['menu-open-file', 'handleOpen'],
    ['menu-save', 'handleSave'],
    ['menu-save-as', 'handleSaveAs'],
    ['menu-save-all', 'handleSaveAll'],
    ['menu-export-pdf', 'handleExportPdf'],
    ['menu-save-workspace', 'handleSaveWorkspace'],
    ['menu-load-workspace', 'handleLoadWorkspace'],
    ['menu-shortcuts', 'handleShowShortcuts'],
  ])('%s runs %s and nothing else', async (id, handler) => {
    await mountMenu();
    emit(MENU_EVENT, id);
    for (const [name, fn] of Object.entries(targets.commands)) {
      expect(fn, name).toHaveBeenCalledTimes(name === handler ? 1 : 0);
    }
  });

  it.each<[string, () => unknown, unknown]>([
    ['menu-toggle-preview', () => editor().mode, 'preview'],
    ['menu-toggle-files-panel', () => workspace().filesPanelVisible, false],
    ['menu-word-wrap', () => workspace().wordWrap, false],
    ['menu-line-numbers', () => workspace().lineNumbers, false],
  ])('%s flips its setting, and back', async (id, read, flipped) => {
    await mountMenu();
    const initial = read();
    emit(MENU_EVENT, id);
    expect(read()).toBe(flipped);
    emit(MENU_EVENT, id);
    expect(read()).toBe(initial);
  });

  it('menu-save-workspace-as runs the same command as menu-save-workspace', async () => {
    await mountMenu();
    emit(MENU_EVENT, 'menu-save-workspace-as');
    expect(targets.commands.handleSaveWorkspace).toHaveBeenCalledWith();
  });

  it('menu-about opens the About dialog', async () => {
    await mountMenu();
    emit(MENU_EVENT, 'menu-about');
    expect(targets.showAbout).toHaveBeenCalledTimes(1);
    expect(targets.commands.handleShowShortcuts).not.toHaveBeenCalled();
  });

  it.each(['menu-find', 'menu-find-replace'])('%s opens the search panel in editor mode only', async (id) => {
    await mountMenu();
    editor().setMode('preview');
    emit(MENU_EVENT, id);
    expect(searchPanelOpen()).toBe(false);
    editor().setMode('editor');
    emit(MENU_EVENT, id);
    expect(searchPanelOpen()).toBe(true);
  });

  it('menu-undo and menu-redo act on the editor, also while the preview is shown', async () => {
    await mountMenu();
    type(' more');
    editor().setMode('preview');
    emit(MENU_EVENT, 'menu-undo');
    expect(view.state.doc.toString()).toBe('start');
    emit(MENU_EVENT, 'menu-redo');
    expect(view.state.doc.toString()).toBe('start more');
  });

  it('reads the editor view when the event arrives', async () => {
    await mountMenu();
    const later = makeView();
    editorRef.current = { view: later };
    emit(MENU_EVENT, 'menu-find');
    expect(later.dom.querySelector('.cm-search')).not.toBeNull();
    expect(searchPanelOpen()).toBe(false);
    later.destroy();
  });

  it('does nothing for editor commands without a view', async () => {
    await mountMenu();
    editorRef.current = { view: null };
    for (const id of ['menu-find', 'menu-undo', 'menu-redo']) expect(() => emit(MENU_EVENT, id)).not.toThrow();
    editorRef.current = null;
    expect(() => emit(MENU_EVENT, 'menu-undo')).not.toThrow();
  });

  it('menu-new-virtual-folder asks the files panel, and does nothing while it is hidden', async () => {
    await mountMenu();
    const trigger = filesPanelRef.current!.triggerNewFolder;
    emit(MENU_EVENT, 'menu-new-virtual-folder');
    expect(trigger).toHaveBeenCalledTimes(1);
    workspace().setFilesPanelVisible(false);
    emit(MENU_EVENT, 'menu-new-virtual-folder');
    filesPanelRef.current = null;
    emit(MENU_EVENT, 'menu-new-virtual-folder');
    expect(trigger).toHaveBeenCalledTimes(1);
  });

  it.each<[string, unknown]>([
    ['an unknown id', 'menu-quit'],
    ['a property of every object', 'toString'],
    ['a prototype key', '__proto__'],
    ['a number', 7],
    ['null', null],
    ['an object', { id: 'menu-save' }],
  ])('ignores %s', async (_name, payload) => {
    await mountMenu();
    const before = { editor: editor(), workspace: workspace() };
    expect(() => emit(MENU_EVENT, payload)).not.toThrow();
    for (const fn of [...Object.values(targets.commands), targets.showAbout]) {
      expect(fn).not.toHaveBeenCalled();
    }
    expect(editor()).toBe(before.editor);
    expect(workspace()).toBe(before.workspace);
  });

  it('stops listening when unmounted', async () => {
    const { unmount } = await mountMenu();
    unmount();
    expect(listenerCount(MENU_EVENT)).toBe(0);
    emit(MENU_EVENT, 'menu-new-file');
    expect(targets.commands.handleNew).not.toHaveBeenCalled();
  });
});
