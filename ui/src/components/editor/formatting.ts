import { EditorSelection, type ChangeSpec, type Line, type SelectionRange, type Text } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { linkDestination } from '@/lib/linkDestination';

// Markdown formatting commands: plain functions over a view, each one transaction.
// Positions are UTF-16 code units, as the editor counts them.

const HEADING_MARKER = /^#{1,6}\s/;
const NUMBER_MARKER = /^[0-9]+\. /;

const TABLE =
  '| Column 1 | Column 2 | Column 3 |\n' +
  '| -------- | -------- | -------- |\n' +
  '| Cell     | Cell     | Cell     |\n' +
  '| Cell     | Cell     | Cell     |\n' +
  '| Cell     | Cell     | Cell     |\n';

/** Applies the changes (in old positions) with the new selection (in new positions), then focuses. */
function commit(view: EditorView, changes: ChangeSpec, selection: EditorSelection | SelectionRange): true {
  view.dispatch({ changes, selection, scrollIntoView: true });
  view.focus();
  return true;
}

function mainRange(view: EditorView) {
  const { from, to } = view.state.selection.main;
  return { from, to, text: view.state.sliceDoc(from, to) };
}

/** Replaces the selection by `insert` and leaves a cursor `cursorOffset` characters after its start. */
function replaceSelectionWith(view: EditorView, insert: string, cursorOffset = insert.length): true {
  const { from, to } = mainRange(view);
  return commit(view, { from, to, insert }, EditorSelection.cursor(from + cursorOffset));
}

export function wrapSelection(view: EditorView, before: string, after: string): true {
  const { text } = mainRange(view);
  const cursorOffset = text ? before.length + text.length + after.length : before.length;
  return replaceSelectionWith(view, before + text + after, cursorOffset);
}

export const formatBold = (view: EditorView) => wrapSelection(view, '**', '**');
export const formatItalic = (view: EditorView) => wrapSelection(view, '_', '_');
export const formatStrikethrough = (view: EditorView) => wrapSelection(view, '~~', '~~');
export const formatInlineCode = (view: EditorView) => wrapSelection(view, '`', '`');

export type HeadingLevel = 1 | 2 | 3;

export function formatHeading(view: EditorView, level: HeadingLevel): true {
  const { from } = mainRange(view);
  const line = view.state.doc.lineAt(from);
  const marker = '#'.repeat(level) + ' ';
  const existing = HEADING_MARKER.exec(line.text)?.[0];
  const atLineStart = (pos: number) => Math.max(line.from, pos);

  if (existing === marker) {
    const changes = { from: line.from, to: line.from + existing.length };
    return commit(view, changes, EditorSelection.cursor(atLineStart(from - existing.length)));
  }
  if (existing !== undefined) {
    const changes = { from: line.from, to: line.from + existing.length, insert: marker };
    const cursor = atLineStart(from + marker.length - existing.length);
    return commit(view, changes, EditorSelection.cursor(cursor));
  }
  return commit(view, { from: line.from, insert: marker }, EditorSelection.cursor(from + marker.length));
}

function touchedLines(doc: Text, from: number, to: number): Line[] {
  const lines: Line[] = [];
  const last = doc.lineAt(to).number;
  for (let n = doc.lineAt(from).number; n <= last; n++) lines.push(doc.line(n));
  return lines;
}

/** One line's edit at its start: `removed` characters replaced by `inserted`. */
interface LineEdit {
  line: Line;
  removed: number;
  inserted: string;
}

/** Applies per-line edits and moves the selection by the length they add or take away. */
function commitLineEdits(view: EditorView, edits: LineEdit[]): true {
  const { from, to } = mainRange(view);
  const delta = (edit: LineEdit) => edit.inserted.length - edit.removed;
  const firstDelta = delta(edits[0]);
  const totalDelta = edits.reduce((sum, edit) => sum + delta(edit), 0);
  const floor = edits[0].line.from;
  const changes = edits.map(({ line, removed, inserted }) => ({
    from: line.from,
    to: line.from + removed,
    insert: inserted,
  }));
  const selection = EditorSelection.single(
    Math.max(floor, from + firstDelta),
    Math.max(floor, to + totalDelta),
  );
  return commit(view, changes, selection);
}

export function toggleLinePrefix(view: EditorView, prefix: string): true {
  const { from, to } = mainRange(view);
  const lines = touchedLines(view.state.doc, from, to);
  const allPrefixed = lines.every((line) => line.text.startsWith(prefix));
  const edits = lines.map((line): LineEdit => {
    if (allPrefixed) return { line, removed: prefix.length, inserted: '' };
    if (line.text.startsWith(prefix)) return { line, removed: 0, inserted: '' };
    return { line, removed: 0, inserted: prefix };
  });
  return commitLineEdits(view, edits);
}

export function toggleNumbering(view: EditorView): true {
  const { from, to } = mainRange(view);
  const lines = touchedLines(view.state.doc, from, to);
  const markerLength = (line: Line) => NUMBER_MARKER.exec(line.text)?.[0].length ?? 0;
  const allNumbered = lines.every((line) => markerLength(line) > 0);
  const edits = lines.map(
    (line, index): LineEdit => ({
      line,
      removed: markerLength(line),
      inserted: allNumbered ? '' : `${index + 1}. `,
    }),
  );
  return commitLineEdits(view, edits);
}

export const formatBlockquote = (view: EditorView) => toggleLinePrefix(view, '> ');
export const formatBulletList = (view: EditorView) => toggleLinePrefix(view, '- ');
export const formatNumberedList = (view: EditorView) => toggleNumbering(view);

export function insertCodeBlock(view: EditorView): true {
  const { text } = mainRange(view);
  return replaceSelectionWith(view, '```\n' + text + '\n```\n', 4);
}

/**
 * The line breaks that put a block inserted at `pos` a blank line apart from the text before it:
 * a table's header row glued to text is no table.
 */
function blockBreakBefore(doc: Text, pos: number): string {
  const line = doc.lineAt(pos);
  if (doc.sliceString(line.from, pos).trim() !== '') return '\n\n';
  if (pos === line.from && line.number > 1 && doc.line(line.number - 1).text.trim() !== '') return '\n';
  return '';
}

export function insertHorizontalRule(view: EditorView): true {
  const { from } = mainRange(view);
  const line = view.state.doc.lineAt(from);
  // Right under a text line, "---" would make that line a heading.
  const insert = (line.text.trim() === '' ? '\n' : '\n\n') + '---\n';
  return commit(view, { from: line.to, insert }, EditorSelection.cursor(line.to + insert.length));
}

export function insertLink(view: EditorView, url: string): true {
  const { text } = mainRange(view);
  return replaceSelectionWith(view, `[${text || 'link text'}](${linkDestination(url)})`);
}

export function insertImage(view: EditorView, url: string): true {
  return replaceSelectionWith(view, `![image](${linkDestination(url)})`);
}

export function insertTable(view: EditorView): true {
  return replaceSelectionWith(view, blockBreakBefore(view.state.doc, mainRange(view).from) + TABLE);
}
