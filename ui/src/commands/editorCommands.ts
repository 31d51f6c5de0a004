import { redo, undo } from '@codemirror/commands';
import { openSearchPanel } from '@codemirror/search';
import type { EditorView } from '@codemirror/view';
import type { RefObject } from 'react';
import type { EditorHandle } from '@/components/editor/Editor';
import { useEditorStore } from '@/stores/editorStore';

/** A command over the editor view, in the editor library's shape. */
export type ViewCommand = (view: EditorView) => boolean;

/**
 * Runs a command on the editor view mounted at this moment (read from the handle when the user
 * acts, never captured earlier); does nothing while no editor is mounted.
 */
export function runOnView(editorRef: RefObject<EditorHandle | null>, command: ViewCommand): boolean {
  const view = editorRef.current?.view;
  return view ? command(view) : false;
}

export const undoCommand: ViewCommand = (view) => undo(view);
export const redoCommand: ViewCommand = (view) => redo(view);

/** The search panel (find and replace), only while the editor is shown. */
export const findCommand: ViewCommand = (view) =>
  useEditorStore.getState().mode === 'editor' && openSearchPanel(view);
