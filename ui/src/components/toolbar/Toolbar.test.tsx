import { act, fireEvent, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it } from 'vitest';
import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { Mode } from '@/types';
import { editorView, handleOf, renderToolbar, toolbarButton } from './toolbarTestSupport';

beforeEach(() => resetStores());

const FILE_BUTTONS = [
  'New File (Ctrl+N)',
  'Open File (Ctrl+O)',
  'Save (Ctrl+S)',
  'Save All (Ctrl+Alt+S)',
  'Export to PDF (Ctrl+Shift+E)',
];
const WORKSPACE_BUTTONS = ['Save Workspace (Ctrl+Shift+W)', 'Load Workspace (Ctrl+Shift+L)'];
const HISTORY_BUTTONS = ['Undo (Ctrl+Z)', 'Redo (Ctrl+Shift+Z)'];
const INLINE_BUTTONS = ['Bold (Ctrl+B)', 'Italic (Ctrl+I)', 'Strikethrough', 'Inline Code (Ctrl+`)'];
const BLOCK_BUTTONS = [
  'Heading 1',
  'Heading 2',
  'Heading 3',
  'Bullet List',
  'Numbered List',
  'Blockquote',
  'Code Block',
];
const INSERT_BUTTONS = ['Insert Link', 'Insert Image', 'Insert Table', 'Horizontal Rule'];
const FORMATTING_BUTTONS = [...HISTORY_BUTTONS, ...INLINE_BUTTONS, ...BLOCK_BUTTONS, ...INSERT_BUTTONS];
const FILES_PANEL = 'Toggle Files Panel (Ctrl+Shift+H)';
const WORD_WRAP = 'Toggle Word Wrap';

const ICONS = [
  'file-plus', 'folder-open', 'save', 'save-all', 'file-down',
  'download', 'upload',
  'undo-2', 'redo-2',
  'bold', 'italic', 'strikethrough', 'code',
  'heading-1', 'heading-2', 'heading-3', 'list', 'list-ordered', 'quote', 'code-xml',
  'link', 'image', 'table', 'minus',
  'eye', 'panel-left', 'wrap-text', 'moon',
];

/** The toolbar's children as words: a button's label, "|" for a separator, "<>" for the spacer. */
function layout(): string[] {
  return [...screen.getByTestId('toolbar').children].map((child) => {
    if (child.tagName === 'BUTTON') return child.getAttribute('aria-label') ?? '?';
    if (child.classList.contains('w-px')) return '|';
    return child.classList.contains('flex-1') ? '<>' : child.tagName;
  });
}

function showDocument(mode: Mode, filePath: string | null, isDirty: boolean): void {
  const { activeTabId, updateTab, setMode } = useEditorStore.getState();
  updateTab(activeTabId, { filePath, isDirty });
  setMode(mode);
}

describe('Toolbar layout', () => {
  it('shows the controls in order, with separators, the spacer and the theme switch last', () => {
    renderToolbar();
    expect(layout()).toEqual([
      ...FILE_BUTTONS, '|',
      ...WORKSPACE_BUTTONS, '|',
      ...HISTORY_BUTTONS, '|', '|',
      ...INLINE_BUTTONS, '|',
      ...BLOCK_BUTTONS, '|',
      ...INSERT_BUTTONS, '|', '<>',
      'Preview mode (Ctrl+Shift+P)', FILES_PANEL, WORD_WRAP,
      'Switch to dark theme',
    ]);
  });

  it('draws each button with its icon at 15 pixels, its title as tooltip and name', () => {
    renderToolbar();
    const buttons = screen.getAllByRole('button');
    expect(buttons).toHaveLength(ICONS.length);
    buttons.forEach((button, i) => {
      const icon = button.querySelector('svg');
      expect(icon?.classList.contains(`lucide-${ICONS[i]}`), `${ICONS[i]} on ${button.title}`).toBe(true);
      expect(icon).toHaveAttribute('width', '15');
      expect(button.getAttribute('title')).toBe(button.getAttribute('aria-label'));
    });
  });

  it('gives the pressed state to the three switches only', () => {
    renderToolbar();
    const pressable = screen.getAllByRole('button').filter((b) => b.hasAttribute('aria-pressed'));
    expect(pressable.map((b) => b.title)).toEqual(['Preview mode (Ctrl+Shift+P)', FILES_PANEL, WORD_WRAP]);
  });
});

describe('Toolbar states', () => {
  it.each<[Mode, string | null, boolean, boolean, boolean, { format: boolean; save: boolean }]>([
    // mode, path, dirty, files panel, word wrap → which buttons can act
    ['editor', null, false, true, true, { format: true, save: true }],
    ['editor', '/notes/a.md', false, false, true, { format: true, save: false }],
    ['editor', '/notes/a.md', true, true, false, { format: true, save: true }],
    ['editor', '/data/c.JSON', false, true, true, { format: false, save: false }],
    ['editor', '/data/c.json', true, false, false, { format: false, save: true }],
    ['preview', null, false, true, false, { format: false, save: true }],
    ['preview', '/notes/a.md', false, false, true, { format: false, save: false }],
    ['preview', '/notes/a.md', true, true, true, { format: false, save: true }],
  ])('%s, path %s, dirty %s, panel %s, wrap %s', (mode, filePath, isDirty, panel, wrap, can) => {
    showDocument(mode, filePath, isDirty);
    useWorkspaceStore.setState({ filesPanelVisible: panel, wordWrap: wrap });
    renderToolbar();

    for (const name of FORMATTING_BUTTONS) expect(toolbarButton(name), name).toHaveProperty('disabled', !can.format);
    expect(toolbarButton('Save (Ctrl+S)')).toHaveProperty('disabled', !can.save);
    const alwaysOn = [...FILE_BUTTONS.filter((n) => n !== 'Save (Ctrl+S)'), ...WORKSPACE_BUTTONS, FILES_PANEL, WORD_WRAP];
    for (const name of alwaysOn) expect(toolbarButton(name), name).toBeEnabled();

    const modeTitle = mode === 'preview' ? 'Editor mode (Ctrl+Shift+P)' : 'Preview mode (Ctrl+Shift+P)';
    expect(toolbarButton(modeTitle)).toHaveAttribute('aria-pressed', String(mode === 'preview'));
    expect(toolbarButton(FILES_PANEL)).toHaveAttribute('aria-pressed', String(panel));
    expect(toolbarButton(WORD_WRAP)).toHaveAttribute('aria-pressed', String(wrap));
  });

  it('greys out a disabled button and marks a pressed one with the accent', () => {
    showDocument('preview', null, false);
    renderToolbar();
    expect(toolbarButton('Bold (Ctrl+B)').className).toContain('opacity-40 cursor-not-allowed pointer-events-none');
    expect(toolbarButton('Bold (Ctrl+B)').className).not.toContain('cursor-pointer');
    expect(toolbarButton('Editor mode (Ctrl+Shift+P)').className).toContain('bg-[var(--color-accent)]');
    expect(toolbarButton('New File (Ctrl+N)').className).toContain('text-[var(--color-subtext0)]');
    expect(toolbarButton('New File (Ctrl+N)').className).toContain('cursor-pointer');
  });

  it('follows the stores while it is shown', () => {
    renderToolbar();
    const { activeTabId, updateTab } = useEditorStore.getState();
    act(() => updateTab(activeTabId, { filePath: '/a.md', isDirty: false }));
    expect(toolbarButton('Save (Ctrl+S)')).toBeDisabled();
    act(() => useEditorStore.getState().setDirty(true));
    expect(toolbarButton('Save (Ctrl+S)')).toBeEnabled();
    act(() => updateTab(activeTabId, { filePath: '/a.json' }));
    expect(toolbarButton('Undo (Ctrl+Z)')).toBeDisabled();
  });
});

describe('Toolbar actions', () => {
  it.each<[string, keyof ReturnType<typeof renderToolbar>]>([
    ['New File (Ctrl+N)', 'onNew'],
    ['Open File (Ctrl+O)', 'onOpen'],
    ['Save (Ctrl+S)', 'onSave'],
    ['Save All (Ctrl+Alt+S)', 'onSaveAll'],
    ['Export to PDF (Ctrl+Shift+E)', 'onExportPdf'],
    ['Save Workspace (Ctrl+Shift+W)', 'onSaveWorkspace'],
    ['Load Workspace (Ctrl+Shift+L)', 'onLoadWorkspace'],
  ])('%s calls %s with no arguments', async (name, handler) => {
    const props = renderToolbar();
    await userEvent.click(toolbarButton(name));
    for (const [key, value] of Object.entries(props)) {
      if (key === 'editorRef') continue;
      expect(value, key).toHaveBeenCalledTimes(key === handler ? 1 : 0);
    }
    expect(props[handler]).toHaveBeenCalledWith();
  });

  it('flips the mode, the files panel and word wrap', async () => {
    renderToolbar();
    await userEvent.click(toolbarButton('Preview mode (Ctrl+Shift+P)'));
    expect(useEditorStore.getState().mode).toBe('preview');
    await userEvent.click(toolbarButton('Editor mode (Ctrl+Shift+P)'));
    expect(useEditorStore.getState().mode).toBe('editor');
    await userEvent.click(toolbarButton(FILES_PANEL));
    expect(useWorkspaceStore.getState().filesPanelVisible).toBe(false);
    expect(toolbarButton(FILES_PANEL)).toHaveAttribute('aria-pressed', 'false');
    await userEvent.click(toolbarButton(WORD_WRAP));
    expect(useWorkspaceStore.getState().wordWrap).toBe(false);
  });

  // "one two" with "two" selected.
  it.each<[string, string]>([
    ['Bold (Ctrl+B)', 'one **two**'],
    ['Italic (Ctrl+I)', 'one _two_'],
    ['Strikethrough', 'one ~~two~~'],
    ['Inline Code (Ctrl+`)', 'one `two`'],
    ['Heading 1', '# one two'],
    ['Heading 2', '## one two'],
    ['Heading 3', '### one two'],
    ['Bullet List', '- one two'],
    ['Numbered List', '1. one two'],
    ['Blockquote', '> one two'],
    ['Code Block', 'one ```\ntwo\n```\n'],
    ['Insert Table', 'one \n\n' + '| Column 1 | Column 2 | Column 3 |\n| -------- | -------- | -------- |\n' + '| Cell     | Cell     | Cell     |\n'.repeat(3)],
    ['Horizontal Rule', 'one two\n\n---\n'],
  ])('%s formats the editor and gives it the focus', async (name, expected) => {
    const view = editorView('one two', 4, 7);
    renderToolbar(handleOf(view));
    expect(view.hasFocus).toBe(false);
    await userEvent.click(toolbarButton(name));
    expect(view.state.doc.toString()).toBe(expected);
    expect(view.hasFocus).toBe(true);
  });

  it('undoes and redoes in the editor without moving the focus', async () => {
    const view = editorView('one');
    view.dispatch({ changes: { from: 3, insert: ' two' } });
    const elsewhere = document.body.appendChild(document.createElement('input'));
    elsewhere.focus();
    renderToolbar(handleOf(view));

    await userEvent.click(toolbarButton('Undo (Ctrl+Z)'));
    expect(view.state.doc.toString()).toBe('one');
    expect(document.activeElement).toBe(elsewhere);
    await userEvent.click(toolbarButton('Redo (Ctrl+Shift+Z)'));
    expect(view.state.doc.toString()).toBe('one two');
    expect(document.activeElement).toBe(elsewhere);
    elsewhere.remove();
  });

  it('leaves the focus where it was when a button is pressed', () => {
    renderToolbar();
    for (const button of screen.getAllByRole('button').filter((b) => b.title.includes('Ctrl'))) {
      expect(fireEvent.mouseDown(button), button.title).toBe(false);
    }
  });

  it('acts on the view mounted at the moment of the click', async () => {
    const first = editorView('first', 0, 5);
    const second = editorView('second', 0, 6);
    const editorRef = handleOf(first);
    renderToolbar(editorRef);
    editorRef.current = { view: second };
    await userEvent.click(toolbarButton('Bold (Ctrl+B)'));
    expect(second.state.doc.toString()).toBe('**second**');
    expect(first.state.doc.toString()).toBe('first');
  });

  it.each([
    ['no handle', { current: null }],
    ['a handle without a view', handleOf(null)],
  ])('does nothing with %s', async (_, editorRef) => {
    renderToolbar(editorRef);
    const before = selectActiveTab(useEditorStore.getState());
    for (const name of FORMATTING_BUTTONS.filter((n) => !n.startsWith('Insert L') && !n.startsWith('Insert I'))) {
      await userEvent.click(toolbarButton(name));
    }
    expect(selectActiveTab(useEditorStore.getState())).toEqual(before);
    expect(screen.queryByRole('textbox')).toBeNull();
  });
});
