import { redo, undo, undoDepth } from '@codemirror/commands';
import { language } from '@codemirror/language';
import { searchPanelOpen, openSearchPanel } from '@codemirror/search';
import { EditorView } from '@codemirror/view';
import { act, render } from '@testing-library/react';
import { StrictMode, createRef } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { resetStores } from '@/stores/resetStores';
import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { Tab } from '@/types';
import { Editor, type EditorHandle } from './Editor';

beforeEach(() => resetStores());

const activeTab = () => selectActiveTab(useEditorStore.getState());

function showTab(fields: Partial<Tab>): string {
  return useEditorStore.getState().addTab(fields);
}

function mountEditor(className?: string) {
  const ref = createRef<EditorHandle>();
  const utils = render(<Editor ref={ref} className={className} />);
  const view = () => {
    const current = ref.current?.view;
    if (!current) throw new Error('no view mounted');
    return current;
  };
  return { ...utils, ref, view };
}

function type(view: EditorView, text: string) {
  act(() => view.dispatch(view.state.replaceSelection(text), { userEvent: 'input.type' }));
}

function select(view: EditorView, anchor: number, head = anchor) {
  act(() => view.dispatch({ selection: { anchor, head } }));
}

function press(view: EditorView, key: string, init: KeyboardEventInit = {}) {
  act(() => {
    view.contentDOM.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init }));
  });
}

/** Records the editor store's setter calls in order, still running them. */
function recordReports(): string[] {
  const calls: string[] = [];
  const state = useEditorStore.getState();
  const wrap = <A extends unknown[]>(name: string, action: (...args: A) => void) => (...args: A) => {
    calls.push(`${name} ${JSON.stringify(args[0])}`);
    action(...args);
  };
  useEditorStore.setState({
    setContent: wrap('setContent', state.setContent),
    setDirty: wrap('setDirty', state.setDirty),
    setCursor: wrap('setCursor', state.setCursor),
    setScrollTop: wrap('setScrollTop', state.setScrollTop),
  });
  return calls;
}

describe('Editor host', () => {
  it('renders the container with its classes and mounts a view showing the active tab', () => {
    showTab({ filePath: '/d/a.md', content: '# Hi' });
    const { getByTestId, view } = mountEditor('h-full');
    const host = getByTestId('editor-container');
    expect(host.className).toBe('h-full overflow-hidden bg-[var(--color-editor-bg)] h-full');
    expect(host.contains(view().dom)).toBe(true);
    expect(view().state.doc.toString()).toBe('# Hi');
    expect(view().state.facet(language)?.name).toBe('markdown');
  });

  it('mounts one view under StrictMode', () => {
    const ref = createRef<EditorHandle>();
    const { getByTestId } = render(
      <StrictMode>
        <Editor ref={ref} />
      </StrictMode>,
    );
    const editors = getByTestId('editor-container').querySelectorAll('.cm-editor');
    expect(editors).toHaveLength(1);
    expect(ref.current?.view?.dom).toBe(editors[0]);
  });

  it('drops the view on unmount', () => {
    const { ref, unmount, view } = mountEditor();
    const mounted = view();
    unmount();
    expect(ref.current?.view ?? null).toBeNull();
    expect(mounted.dom.isConnected).toBe(false);
  });
});

describe('Editor reports', () => {
  it('reports text, then dirty, then the cursor for one typed change', () => {
    const { view } = mountEditor();
    const calls = recordReports();
    type(view(), 'ab');
    expect(calls).toEqual(['setContent "ab"', 'setDirty true', 'setCursor [0,2]']);
    expect(activeTab()).toMatchObject({ content: 'ab', isDirty: true, cursor: [0, 2] });
  });

  it('keeps an untitled tab dirty after typing and deleting everything', () => {
    const { view } = mountEditor();
    type(view(), 'x');
    act(() => view().dispatch({ changes: { from: 0, to: 1 } }));
    expect(activeTab()).toMatchObject({ content: '', isDirty: true });
  });

  it('reports the lower end of a backward selection as the cursor', () => {
    showTab({ filePath: '/d/a.md', content: 'one\ntwo three' });
    const { view } = mountEditor();
    select(view(), 11, 6);
    expect(activeTab().cursor).toEqual([1, 2]);
  });

  it('reports the line block at the top on a scroll', () => {
    showTab({ filePath: '/d/a.md', content: 'a\nb', scrollTop: 2 });
    const { view } = mountEditor();
    const calls = recordReports();
    act(() => view().scrollDOM.dispatchEvent(new Event('scroll')));
    // jsdom has no layout: the scroller sits at 0, whose line block starts at 0.
    expect(calls).toContain('setScrollTop 0');
    expect(activeTab().scrollTop).toBe(0);
  });

  it('reports no scroll while the preview is shown: the hidden scroller reads 0', () => {
    showTab({ filePath: '/d/a.md', content: 'a\nb', scrollTop: 2 });
    const { view } = mountEditor();
    act(() => useEditorStore.getState().setMode('preview'));
    const calls = recordReports();
    act(() => view().scrollDOM.dispatchEvent(new Event('scroll')));
    expect(calls).toEqual([]);
    expect(activeTab().scrollTop).toBe(2);
  });

  it('reports LF line breaks for an edited CRLF text, and nothing for an untouched one', () => {
    showTab({ filePath: '/d/crlf.md', content: 'a\r\nb\r\nc' });
    const { view } = mountEditor();
    expect(view().state.doc.lines).toBe(3);
    expect(activeTab()).toMatchObject({ content: 'a\r\nb\r\nc', isDirty: false });
    select(view(), view().state.doc.length);
    type(view(), '!');
    expect(activeTab().content).toBe('a\nb\nc!');
  });
});

describe('Editor keys', () => {
  it.each([
    ['Markdown', '/d/a.md'],
    ['JSON', '/d/DATA.JSON'],
  ])('Mod-b and Mod-i wrap the selection in %s', (_name, filePath) => {
    showTab({ filePath, content: 'word' });
    const { view } = mountEditor();
    select(view(), 0, 4);
    press(view(), 'b', { ctrlKey: true });
    expect(view().state.doc.toString()).toBe('**word**');
    select(view(), 2, 6);
    press(view(), 'i', { ctrlKey: true });
    expect(activeTab().content).toBe('**_word_**');
  });

  it('Mod-` wraps the selection in backticks', () => {
    showTab({ filePath: '/d/a.md', content: 'ls' });
    const { view } = mountEditor();
    select(view(), 0, 2);
    press(view(), '`', { ctrlKey: true });
    expect(activeTab().content).toBe('`ls`');
  });

  it('Tab replaces a three-character selection by two spaces and lets the key propagate', () => {
    showTab({ filePath: '/d/a.md', content: 'abcdef' });
    const { view } = mountEditor();
    select(view(), 1, 4);
    let reachedDocument = false;
    const listener = () => (reachedDocument = true);
    document.addEventListener('keydown', listener);
    press(view(), 'Tab');
    document.removeEventListener('keydown', listener);
    expect(activeTab()).toMatchObject({ content: 'a  ef', cursor: [0, 3] });
    expect(reachedDocument).toBe(true);
  });
});

describe('Editor rebuilds', () => {
  const settings: Array<[string, () => void]> = [
    ['word wrap', () => useWorkspaceStore.getState().setWordWrap(false)],
    ['line numbers', () => useWorkspaceStore.getState().setLineNumbers(false)],
    ['theme', () => useEditorStore.getState().setTheme('dark')],
    ['font size', () => useEditorStore.setState({ fontSize: 18 })],
  ];

  it.each(settings)('flipping %s builds a new view with the text and cursor, without history or search', (_name, flip) => {
    showTab({ filePath: '/d/a.md', content: 'one\ntwo' });
    const { view } = mountEditor();
    const before = view();
    select(before, 5);
    type(before, 'X');
    act(() => void openSearchPanel(before));
    act(flip);
    const after = view();
    expect(after).not.toBe(before);
    expect(before.dom.isConnected).toBe(false);
    expect(after.state.doc.toString()).toBe('one\ntXwo');
    expect(after.state.selection.main.head).toBe(6);
    expect(undoDepth(after.state)).toBe(0);
    expect(searchPanelOpen(after.state)).toBe(false);
  });

  it('puts the cursor and the top line back after the first build and after a rebuild', () => {
    const content = Array.from({ length: 50 }, (_, i) => `line ${i}`).join('\n');
    showTab({ filePath: '/d/a.md', content, cursor: [3, 2], scrollTop: 70 });
    const dispatch = vi.spyOn(EditorView.prototype, 'dispatch');
    const { view } = mountEditor();
    act(() => useWorkspaceStore.getState().setWordWrap(false));
    // Layout is flat under jsdom: check what the restore asked for, not where the scroller landed.
    type Restore = { selection?: { anchor: number }; effects?: { value: { range: { head: number }; y: string } } };
    const restores = dispatch.mock.calls.map(([spec]) => spec as Restore).filter((spec) => spec.effects);
    const cursor = view().state.doc.line(4).from + 2;
    expect(restores).toHaveLength(2);
    for (const spec of restores) {
      expect(spec.selection).toEqual({ anchor: cursor });
      expect(spec.effects?.value).toMatchObject({ range: { head: 70 }, y: 'start' });
    }
    expect(view().state.selection.main.head).toBe(cursor);
    expect(activeTab()).toMatchObject({ cursor: [3, 2], scrollTop: 70 });
  });

  it('switching tabs and back restores each cursor and drops the undo history', () => {
    const first = showTab({ filePath: '/d/a.md', content: 'alpha\nbeta' });
    const { view } = mountEditor();
    select(view(), 8);
    type(view(), '1');
    let second = '';
    act(() => void (second = showTab({ filePath: '/d/b.md', content: 'gamma' })));
    expect(view().state.doc.toString()).toBe('gamma');
    select(view(), 3);
    act(() => useEditorStore.getState().setActiveTab(first));
    expect(view().state.doc.toString()).toBe('alpha\nbe1ta');
    expect(view().state.selection.main.head).toBe(9);
    expect(undoDepth(view().state)).toBe(0);
    act(() => useEditorStore.getState().setActiveTab(second));
    expect(view().state.selection.main.head).toBe(3);
  });

  it('keeps the same view across a switch to the preview and back', () => {
    const { view } = mountEditor();
    const before = view();
    type(before, 'abc');
    act(() => useEditorStore.getState().toggleMode());
    act(() => useEditorStore.getState().toggleMode());
    expect(view()).toBe(before);
    expect(undoDepth(view().state)).toBe(1);
  });
});

describe('Editor takes over outside changes', () => {
  it('replaces the text without marking the tab dirty; undo brings the old text back, dirty', () => {
    const id = showTab({ filePath: '/d/a.md', content: 'old text' });
    const { view } = mountEditor();
    const calls = recordReports();
    act(() => useEditorStore.getState().updateTab(id, { content: 'new from disk' }));
    expect(view().state.doc.toString()).toBe('new from disk');
    expect(calls.filter((c) => c.startsWith('setContent') || c.startsWith('setDirty'))).toEqual([]);
    expect(activeTab().isDirty).toBe(false);

    act(() => void undo(view()));
    expect(activeTab()).toMatchObject({ content: 'old text', isDirty: true });
    act(() => void redo(view()));
    expect(activeTab().content).toBe('new from disk');
  });

  it('switches to JSON when a file is opened into the untitled tab, keeping the view', () => {
    const { view } = mountEditor();
    const before = view();
    act(() => void showTab({ filePath: '/d/config.json', content: '{"a": 1}' }));
    expect(view()).toBe(before);
    expect(view().state.doc.toString()).toBe('{"a": 1}');
    expect(view().state.facet(language)?.name).toBe('json');
    expect(activeTab().isDirty).toBe(false);
  });

  it('gives a document opened into the untitled tab no undo step back to the empty text', () => {
    const { view } = mountEditor();
    act(() => void showTab({ filePath: '/d/a.md', content: 'opened' }));
    expect(undoDepth(view().state)).toBe(0);
    act(() => void undo(view()));
    expect(view().state.doc.toString()).toBe('opened');
    expect(activeTab()).toMatchObject({ content: 'opened', isDirty: false });
  });

  it('puts back the stored cursor of a document that fills the untitled tab in place', () => {
    const { view } = mountEditor();
    const text = Array.from({ length: 300 }, (_, i) => `line ${i}`).join('\n');
    const top = text.indexOf('line 120');
    act(() => void showTab({ filePath: '/d/a.md', content: text, cursor: [2, 3], scrollTop: top }));
    expect(view().state.selection.main.head).toBe(text.indexOf('line 2') + 3);
    expect(activeTab()).toMatchObject({ cursor: [2, 3], isDirty: false });
    // A reload of the same document maps the view's own selection; the stored cursor is not applied.
    act(() => useEditorStore.getState().updateTab(activeTab().id, { content: text + '\nmore', cursor: [9, 0] }));
    expect(view().state.selection.main.head).not.toBe(text.indexOf('line 9'));
  });

  it.each([
    ['the same line and column', 'one\ntwo three\nfour', 6, 'one\nTWO THREE\nfour', [1, 2], [6, 6]],
    ['the end of a shorter line', 'one\ntwo three\nfour', 12, 'one\ntw\nfour', [1, 2], [6, 6]],
    ['the last line of a shorter text', 'one\ntwo\nthree four', 16, 'x\nyz', [1, 2], [4, 4]],
    ['each end of a selection', 'one\ntwo three\nfour', [15, 5], 'one\n2 3\nfive', [1, 1], [9, 5]],
  ] as const)('keeps the caret on a reload of the same file at %s, and reports it', (_name, text, at, reloaded, cursor, ends) => {
    const id = showTab({ filePath: '/d/a.md', content: text });
    const { view } = mountEditor();
    const [anchor, head] = typeof at === 'number' ? [at, at] : at;
    select(view(), anchor, head);
    act(() => useEditorStore.getState().updateTab(id, { content: reloaded }));
    const { main } = view().state.selection;
    expect([main.anchor, main.head]).toEqual(ends);
    expect(activeTab().cursor).toEqual(cursor);
  });

  it('keeps the dirty flag a tab already had', () => {
    const id = showTab({ filePath: '/d/a.md', content: 'x' });
    const { view } = mountEditor();
    type(view(), 'y');
    act(() => useEditorStore.getState().updateTab(id, { content: 'z' }));
    expect(view().state.doc.toString()).toBe('z');
    expect(activeTab().isDirty).toBe(true);
  });
});
