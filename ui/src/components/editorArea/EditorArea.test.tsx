import { openSearchPanel } from '@codemirror/search';
import type { EditorView } from '@codemirror/view';
import { act, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { EditorHandle } from '@/components/editor/Editor';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { EditorArea } from './EditorArea';

vi.mock('@/platform', () => import('../../../test/fakePlatform'));

beforeEach(() => resetStores());

function mountArea(): EditorView {
  let handle: EditorHandle | null = null;
  render(<EditorArea onEditorRef={(h) => (handle = h)} />);
  const view = (handle as EditorHandle | null)?.view;
  if (!view) throw new Error('no editor mounted');
  return view;
}

const setMode = (mode: 'editor' | 'preview') => act(() => useEditorStore.getState().setMode(mode));
const editorPane = () => screen.getByTestId('editor-pane');
const selectionInEditor = () => {
  const anchor = document.getSelection()?.anchorNode;
  return !!anchor && editorPane().contains(anchor);
};

// The web view edits where the selection is, focused or not: the hidden editor keeps neither.
describe('switching to the preview and back', () => {
  const focusedInEditor: [string, (view: EditorView) => HTMLElement][] = [
    ['the editor', (view) => (view.focus(), view.contentDOM)],
    ['the find field', (view) => {
      act(() => void openSearchPanel(view));
      const field = view.dom.querySelector<HTMLInputElement>('input[name="search"]')!;
      field.focus();
      return field;
    }],
  ];

  it.each(focusedInEditor)('with %s focused: the preview takes the focus and the selection away, the editor gets them back', (_name, focus) => {
    useEditorStore.getState().setContent('First line\nsecond');
    const view = mountArea();
    act(() => view.dispatch({ selection: { anchor: 3, head: 8 } }));
    const focused = focus(view);
    document.getSelection()!.collapse(view.contentDOM.firstChild, 0);
    setMode('preview');
    expect(editorPane().contains(document.activeElement)).toBe(false);
    expect(selectionInEditor()).toBe(false);
    setMode('editor');
    expect(document.activeElement).toBe(focused);
    expect(view.state.selection.main).toMatchObject({ anchor: 3, head: 8 });
  });

  it('leaves the focus alone when it was outside the editor', () => {
    const view = mountArea();
    const button = document.body.appendChild(document.createElement('button'));
    button.focus();
    setMode('preview');
    setMode('editor');
    expect(document.activeElement).toBe(button);
    expect(view.hasFocus).toBe(false);
  });
});
