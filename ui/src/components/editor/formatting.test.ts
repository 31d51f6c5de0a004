import { history, undo } from '@codemirror/commands';
import { EditorSelection, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  formatBlockquote,
  formatBold,
  formatBulletList,
  formatHeading,
  formatInlineCode,
  formatItalic,
  formatNumberedList,
  formatStrikethrough,
  insertCodeBlock,
  insertHorizontalRule,
  insertImage,
  insertLink,
  insertTable,
} from './formatting';
import { renderMarkdown } from '@/markdown/markdownRenderer';

// Fixtures: "|" is a cursor, "<sel>…</sel>" a selection (anchor at "<sel>", head at "</sel>").
// "</sel>…<sel>" is a selection made from right to left.
function parse(fixture: string): { doc: string; selection: EditorSelection } {
  const cursor = fixture.indexOf('|');
  if (cursor >= 0) {
    return { doc: fixture.replace('|', ''), selection: EditorSelection.single(cursor) };
  }
  const open = fixture.indexOf('<sel>');
  const close = fixture.indexOf('</sel>');
  if (open < 0 || close < 0) throw new Error(`fixture without cursor or selection: ${fixture}`);
  const doc = fixture.replace('<sel>', '').replace('</sel>', '');
  if (open < close) return { doc, selection: EditorSelection.single(open, close - 5) };
  return { doc, selection: EditorSelection.single(open - 6, close) };
}

function render(state: EditorState): string {
  const { from, to, empty } = state.selection.main;
  const doc = state.doc.toString();
  if (empty) return doc.slice(0, from) + '|' + doc.slice(from);
  return doc.slice(0, from) + '<sel>' + doc.slice(from, to) + '</sel>' + doc.slice(to);
}

const views: EditorView[] = [];
afterEach(() => views.splice(0).forEach((view) => view.destroy()));

function viewOf(fixture: string): EditorView {
  const { doc, selection } = parse(fixture);
  const view = new EditorView({ state: EditorState.create({ doc, selection }), parent: document.body });
  views.push(view);
  return view;
}

type Command = (view: EditorView) => boolean;

function run(command: Command, fixture: string): string {
  const view = viewOf(fixture);
  expect(command(view)).toBe(true);
  return render(view.state);
}

const url = 'https://example.com/a.png';
const TABLE = [
  '| Column 1 | Column 2 | Column 3 |',
  '| -------- | -------- | -------- |',
  '| Cell     | Cell     | Cell     |',
  '| Cell     | Cell     | Cell     |',
  '| Cell     | Cell     | Cell     |',
  '',
].join('\n');

const cases: Array<[string, Command, string, string]> = [
  // wrapping
  ['bold in an empty document', formatBold, '|', '**|**'],
  ['bold around a word', formatBold, 'a <sel>word</sel> b', 'a **word**| b'],
  ['italic at a cursor', formatItalic, 'a|b', 'a_|_b'],
  ['strikethrough around a selection', formatStrikethrough, '<sel>x</sel>', '~~x~~|'],
  ['inline code around a selection', formatInlineCode, 'run <sel>ls</sel> now', 'run `ls`| now'],
  ['bold over a backward selection', formatBold, 'a </sel>word<sel> b', 'a **word**| b'],
  ['bold over a surrogate pair', formatBold, 'x<sel>😀</sel>y', 'x**😀**|y'],

  // headings
  ['heading 2 in an empty document', (v) => formatHeading(v, 2), '|', '## |'],
  ['heading 1 on plain text', (v) => formatHeading(v, 1), 'ti|tle', '# ti|tle'],
  ['same level removes the marker', (v) => formatHeading(v, 2), '## ti|tle', 'ti|tle'],
  ['other level replaces the marker', (v) => formatHeading(v, 1), '## ti|tle', '# ti|tle'],
  ['raising the level moves the cursor on', (v) => formatHeading(v, 3), '# ti|tle', '### ti|tle'],
  ['a tab after the hashes counts as a marker', (v) => formatHeading(v, 2), '##\tti|tle', '## ti|tle'],
  ['hash without space is not a marker', (v) => formatHeading(v, 1), '#ti|tle', '# #ti|tle'],
  ['seven hashes are not a marker', (v) => formatHeading(v, 1), '####### t|', '# ####### t|'],
  ['cursor at line start stays there', (v) => formatHeading(v, 1), 'a\n|### t', 'a\n|# t'],
  ['removal never moves before the line', (v) => formatHeading(v, 2), 'a\n#|# t', 'a\n|t'],
  ['only the first selected line changes', (v) => formatHeading(v, 1), 'o<sel>ne\ntwo</sel>', '# o|ne\ntwo'],

  // quote and bullet prefixes
  ['quote in an empty document', formatBlockquote, '|', '> |'],
  [
    'quote adds to unquoted lines only',
    formatBlockquote,
    '<sel>a\n> b\nc</sel>',
    '> <sel>a\n> b\n> c</sel>',
  ],
  ['quote removes from all quoted lines', formatBlockquote, '<sel>> a\n> b\n> c</sel>', '<sel>a\nb\nc</sel>'],
  [
    'an empty line among quoted lines gets quoted',
    formatBlockquote,
    '<sel>> a\n\n> c</sel>',
    '<sel>> a\n> \n> c</sel>',
  ],
  ['unquoting a cursor inside the prefix', formatBlockquote, 'x\n>| a', 'x\n|a'],
  ['a backward selection becomes forward', formatBlockquote, '</sel>a\nb<sel>', '> <sel>a\n> b</sel>'],
  ['a selection ending at a line start touches it', formatBlockquote, '<sel>a\n</sel>b', '> <sel>a\n> </sel>b'],
  ['bullet before indentation', formatBulletList, '  - it|em', '-   - it|em'],
  ['bullet removal', formatBulletList, '<sel>- a\n- b</sel>', '<sel>a\nb</sel>'],

  // numbering
  ['numbering in an empty document', formatNumberedList, '|', '1. |'],
  [
    'numbering renumbers mixed lines',
    formatNumberedList,
    '<sel>3. a\nb\n7. c</sel>',
    '<sel>1. a\n2. b\n3. c</sel>',
  ],
  ['numbering strips fully numbered lines', formatNumberedList, '<sel>1. a\n2. b</sel>', '<sel>a\nb</sel>'],
  ['multi-digit markers count', formatNumberedList, '<sel>12. a\nb</sel>', '<sel>1. a\n2. b</sel>'],
  ['numbering empty lines too', formatNumberedList, '<sel>a\n\nb</sel>', '1. <sel>a\n2. \n3. b</sel>'],

  // inserted blocks
  ['code block in an empty document', insertCodeBlock, '|', '```\n|\n```\n'],
  ['code block mid-line', insertCodeBlock, 'ab<sel>cd</sel>ef', 'ab```\n|cd\n```\nef'],
  ['rule in an empty document', insertHorizontalRule, '|', '\n---\n|'],
  ['rule after a text line stands a blank line below it', insertHorizontalRule, 'o|ne\ntwo', 'one\n\n---\n|\ntwo'],
  ['rule keeps the selected text', insertHorizontalRule, '<sel>one\ntw</sel>o', 'one\n\n---\n|\ntwo'],
  ['rule on an empty line under text', insertHorizontalRule, 'one\n|', 'one\n\n---\n|'],
  ['rule on a blank line', insertHorizontalRule, 'one\n  |\ntwo', 'one\n  \n---\n|\ntwo'],
  ['table in an empty document', insertTable, '|', `${TABLE}|`],
  ['table at the end of a text line', insertTable, 'Intro|', `Intro\n\n${TABLE}|`],
  ['table on the line under text', insertTable, 'Intro\n|', `Intro\n\n${TABLE}|`],
  ['table after a blank line', insertTable, 'Intro\n\n|', `Intro\n\n${TABLE}|`],
  ['table over a selection after text', insertTable, 'a <sel>b</sel>', `a \n\n${TABLE}|`],
  ['link around a word', (v) => insertLink(v, 'https://x.y'), 'see <sel>docs</sel>.', 'see [docs](https://x.y)|.'],
  ['link without selection', (v) => insertLink(v, 'https://x.y'), 'a|b', 'a[link text](https://x.y)|b'],
  ['image drops the selected word', (v) => insertImage(v, url), 'a <sel>pic</sel> b', `a ![image](${url})| b`],
  ['image without selection', (v) => insertImage(v, url), '|', `![image](${url})|`],
  ['link to an address with a space', (v) => insertLink(v, 'https://x.y/a b'), '|', '[link text](<https://x.y/a b>)|'],
  ['image of a path with a space', (v) => insertImage(v, 'pics/my cat.png'), '|', '![image](<pics/my cat.png>)|'],
];

describe('formatting commands', () => {
  it.each(cases)('%s', (_name, command, before, after) => {
    expect(run(command, before)).toBe(after);
  });

  it('bold twice wraps, then inserts empty markers at the cursor', () => {
    const view = viewOf('a <sel>word</sel>');
    formatBold(view);
    formatBold(view);
    expect(render(view.state)).toBe('a **word****|**');
  });

  it('inserts the 175-character table and puts the cursor after it', () => {
    const view = viewOf('<sel>dropped</sel>');
    insertTable(view);
    const lines = view.state.doc.toString().split('\n');
    expect(lines).toEqual(TABLE.split('\n'));
    expect(view.state.doc.length).toBe(175);
    expect(view.state.selection.main.head).toBe(175);
  });

  it.each<[string, Command]>([
    ['bold', formatBold],
    ['quote', formatBlockquote],
    ['numbering', formatNumberedList],
    ['heading', (v) => formatHeading(v, 2)],
    ['table', insertTable],
  ])('%s makes one transaction, focuses and undoes in one step', (_name, command) => {
    const view = new EditorView({
      state: EditorState.create({ doc: 'a\nb', selection: EditorSelection.single(0, 3), extensions: history() }),
      parent: document.body,
    });
    views.push(view);
    const dispatch = vi.spyOn(view, 'dispatch');
    const focus = vi.spyOn(view, 'focus');
    command(view);
    expect(dispatch).toHaveBeenCalledTimes(1);
    expect(focus).toHaveBeenCalledTimes(1);
    undo(view);
    expect(view.state.doc.toString()).toBe('a\nb');
  });
});

describe('an inserted block in the preview', () => {
  it.each<[string, Command, string, RegExp]>([
    ['a rule under a text line is a rule', insertHorizontalRule, 'Intro|', /^<p>Intro<\/p>\n<hr>\n$/],
    ['a table at the end of a text line is a table', insertTable, 'Intro|', /^<p>Intro<\/p>\n<table>[^]*<\/table>\n$/],
  ])('%s', (_name, command, before, html) => {
    const view = viewOf(before);
    command(view);
    expect(renderMarkdown(view.state.doc.toString(), null)).toMatch(html);
  });
});
