import type { EditorState, Text } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import type { CursorPosition } from '@/types';

/** [line, column] of a document position, both from 0. */
export function lineColumnOf(doc: Text, position: number): CursorPosition {
  const line = doc.lineAt(position);
  return [line.number - 1, position - line.from];
}

/** [line, column] of the start (lower end) of the main selection, both from 0. */
export function cursorOf(state: EditorState): CursorPosition {
  return lineColumnOf(state.doc, state.selection.main.from);
}

/** The document position of a stored [line, column], clamped to the text. */
export function positionOf(doc: Text, [line, column]: CursorPosition): number {
  if (!(line > 0 || column > 0)) return 0;
  const target = doc.line(Math.min(Math.max(line, 0) + 1, doc.lines));
  return Math.min(target.from + Math.max(column, 0), target.to);
}

/** The start of the line block at the scroller's top edge. */
export function topLinePosition(view: EditorView): number {
  return view.lineBlockAtHeight(view.scrollDOM.scrollTop).from;
}

/**
 * Puts a freshly built view back at the tab's cursor and top line, in one transaction.
 * Dispatches nothing when both are at the start, so the view stays as built.
 */
export function restorePosition(view: EditorView, cursor: CursorPosition, scrollTop: number): void {
  const doc = view.state.doc;
  const position = positionOf(doc, cursor);
  const scrollTarget = Math.min(Math.max(scrollTop, 0), doc.length);
  if (position <= 0 && scrollTarget <= 0) return;
  view.dispatch({
    selection: position > 0 ? { anchor: position } : undefined,
    effects:
      scrollTarget > 0 ? EditorView.scrollIntoView(scrollTarget, { y: 'start', yMargin: 0 }) : undefined,
  });
}
