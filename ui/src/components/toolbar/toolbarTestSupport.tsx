// Shared by the toolbar's tests: a real editor view behind a handle, and the toolbar around it.
import { history } from '@codemirror/commands';
import { EditorSelection, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { render, screen } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import type { EditorHandle } from '@/components/editor/Editor';
import { Toolbar } from './Toolbar';
import type { ToolbarProps } from './toolbarItems';

const views: EditorView[] = [];
afterEach(() => views.splice(0).forEach((view) => view.destroy()));

/** A mounted view over `doc` with `from`..`to` selected (a cursor when `to` is left out). */
export function editorView(doc: string, from = 0, to = from): EditorView {
  const state = EditorState.create({ doc, selection: EditorSelection.single(from, to), extensions: [history()] });
  const view = new EditorView({ state, parent: document.body });
  views.push(view);
  return view;
}

export const handleOf = (view: EditorView | null) => ({ current: { view } as EditorHandle });

export function renderToolbar(editorRef: ToolbarProps['editorRef'] = { current: null }) {
  const props: ToolbarProps = {
    editorRef,
    onNew: vi.fn(),
    onOpen: vi.fn(),
    onSave: vi.fn(),
    onSaveAll: vi.fn(),
    onSaveWorkspace: vi.fn(),
    onLoadWorkspace: vi.fn(),
    onExportPdf: vi.fn(),
  };
  render(<Toolbar {...props} />);
  return props;
}

export const toolbarButton = (name: string) => screen.getByRole('button', { name });
