import { history, undo } from '@codemirror/commands';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EditorHandle } from '@/components/editor/Editor';
import type { DocumentCommands } from '@/commands/documentCommands';
import { resetStores } from '@/stores/resetStores';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { useKeyboardShortcuts } from '@/hooks/useKeyboardShortcuts';
import { menuActions } from './menuTable';
import { fakeHandlers } from '../../test/fakeHandlers';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

// A text field of the page with the focus: its own undo and redo, from the keys and from the
// Edit menu, and never the document's. The web view's native undo is `execCommand`, which jsdom
// does not carry out: the test sees which command the page asked for.
let view: EditorView;
let execCommand: ReturnType<typeof vi.fn>;

const handlers = fakeHandlers();
const menu = () =>
  menuActions({
    commands: new Proxy({}, { get: () => vi.fn() }) as DocumentCommands,
    editorRef: { current: { view } as EditorHandle },
    filesPanelRef: { current: null },
    showAbout: () => {},
  });

function press(key: string, mods: KeyboardEventInit = {}): boolean {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ctrlKey: true, ...mods });
  act(() => void document.activeElement!.dispatchEvent(event));
  return event.defaultPrevented;
}

/** Asks the web view's list of undo steps for a step aimed at the editor's text. */
function nativeUndoAtEditor(inputType = 'historyUndo'): void {
  view.contentDOM.dispatchEvent(new InputEvent('beforeinput', { inputType, bubbles: true, cancelable: true }));
}

function field(make: () => HTMLElement): HTMLElement {
  const element = make();
  if (!element.isConnected) document.body.appendChild(element);
  element.focus();
  return element;
}

const fields: [string, () => HTMLElement][] = [
  ['the find field in the editor', () => {
    const input = Object.assign(document.createElement('input'), { name: 'search' });
    view.dom.appendChild(input);
    return input;
  }],
  ['the address field', () => Object.assign(document.createElement('input'), { type: 'text' })],
  ['a text area', () => document.createElement('textarea')],
];

beforeEach(() => {
  vi.clearAllMocks();
  resetStores();
  view = new EditorView({ state: EditorState.create({ doc: 'word', extensions: [history()] }), parent: document.body });
  view.dispatch({ changes: { from: 4, insert: ' typed' } });
  execCommand = vi.fn(() => true);
  document.execCommand = execCommand as unknown as typeof document.execCommand;
  renderHook(() => useKeyboardShortcuts(handlers));
});

afterEach(() => {
  view.destroy();
  document.body.replaceChildren();
});

describe.each(fields)('in %s', (_name, make) => {
  it.each([
    ['Ctrl+Z', () => press('z'), 'undo'],
    ['Ctrl+Shift+Z', () => press('Z', { shiftKey: true }), 'redo'],
    ['the menu Undo', () => menu().get('menu-undo')!(), 'undo'],
    ['the menu Redo', () => menu().get('menu-redo')!(), 'redo'],
  ])('%s acts on the field and leaves the document', (_key, run, command) => {
    field(make);
    const prevented = run();
    if (prevented !== undefined) expect(prevented).toBe(true);
    expect(execCommand.mock.calls).toEqual([[command]]);
    expect(view.state.doc.toString()).toBe('word typed');
  });

  it('Ctrl+B neither toggles the files panel nor reaches the menu', () => {
    field(make);
    const shown = useWorkspaceStore.getState().filesPanelVisible;
    expect(press('b')).toBe(true);
    expect(useWorkspaceStore.getState().filesPanelVisible).toBe(shown);
  });

  it.each([
    ['historyUndo', 'word typed'],
    ['historyRedo', 'word'],
  ])('a native %s step aimed at the editor does not run', (inputType, doc) => {
    if (inputType === 'historyRedo') undo(view);
    field(make);
    nativeUndoAtEditor(inputType);
    expect(view.state.doc.toString()).toBe(doc);
  });

  it('Ctrl+S still saves', () => {
    field(make);
    expect(press('s')).toBe(true);
    expect(handlers.onSave).toHaveBeenCalledTimes(1);
  });
});

describe('outside a field', () => {
  it('the menu Undo and a native undo step undo the document', () => {
    view.focus();
    menu().get('menu-undo')!();
    expect(view.state.doc.toString()).toBe('word');
    menu().get('menu-redo')!();
    nativeUndoAtEditor();
    expect(view.state.doc.toString()).toBe('word');
    expect(execCommand).not.toHaveBeenCalled();
  });

  it('Ctrl+Z and Ctrl+B are left to the editor and the menu', () => {
    view.focus();
    expect(press('z')).toBe(false);
    expect(press('b')).toBe(false);
  });
});
