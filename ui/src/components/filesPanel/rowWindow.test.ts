import { describe, expect, it } from 'vitest';
import type { FileNode, FolderNode, TreeNode } from '@/types';
import { lineCount, lineOf, planRows, visibleRange, OVERSCAN, type RootSlot } from './rowWindow';

const file = (id: string): FileNode => ({ type: 'file', id, path: `/d/${id}.md` });
const folder = (id: string, ids: string[], expanded = true): FolderNode => ({
  type: 'folder',
  id,
  name: id,
  expanded,
  children: ids.map(file),
});

// Lines: a0 a1 | F (f0 f1 f2) | a2 a3 | G collapsed (g0) | a4
const tree: TreeNode[] = [
  file('a0'),
  file('a1'),
  folder('F', ['f0', 'f1', 'f2']),
  file('a2'),
  file('a3'),
  folder('G', ['g0'], false),
  file('a4'),
];

/** A plan as text: rows by id, a gap as its number of lines, a folder as "F[...]". */
const text = (slots: RootSlot[]): string =>
  slots
    .map((s) => (s.kind === 'gap' ? `${s.lines}` : s.kind === 'file' ? s.node.id : `${s.node.id}[${text(s.children as RootSlot[])}]`))
    .join(' ');

describe('planRows', () => {
  it.each([
    ['everything', 0, 99, [], 'a0 a1 F[f0 f1 f2] a2 a3 G[] a4'],
    ['the first lines', 0, 2, [], 'a0 a1 8'],
    ['lines inside a folder: its row too', 4, 6, [], '2 F[1 f1 f2] 4'],
    ['a gap inside a folder below the view', 2, 3, [], '2 F[3] 4'],
    ['a collapsed folder counts one line', 8, 10, [], '8 G[] a4'],
    ['a pinned row out of view', 0, 1, ['a4'], 'a0 8 a4'],
    ['a pinned file in a folder out of view', 9, 10, ['f2'], '2 F[2 f2] 3 a4'],
    ['a pinned id of a file in a collapsed folder draws nothing more', 0, 1, ['g0'], 'a0 9'],
  ])('%s', (_case, first, last, pinned, plan) => {
    expect(text(planRows(tree, { first, last }, new Set(pinned)))).toBe(plan);
  });

  it('counts every line once, drawn or left out', () => {
    const lines = (slots: RootSlot[]): number =>
      slots.reduce((n, s) => n + (s.kind === 'gap' ? s.lines : s.kind === 'file' ? 1 : 1 + lines(s.children as RootSlot[])), 0);
    for (let first = 0; first < 11; first++) {
      expect(lines(planRows(tree, { first, last: first + 2 }, new Set(['a0'])))).toBe(lineCount(tree));
    }
  });
});

describe('lines', () => {
  it.each([
    ['a0', 0],
    ['F', 2],
    ['f2', 5],
    ['a3', 7],
    ['G', 8],
    ['g0', -1],
    ['a4', 9],
    ['nothing', -1],
  ])('%s stands at line %i', (id, line) => expect(lineOf(tree, id)).toBe(line));

  it('widens the lines in view by the overscan, never above the first', () => {
    expect(visibleRange(0, 220, 22)).toEqual({ first: 0, last: 10 + OVERSCAN });
    expect(visibleRange(22 * 100 + 11, 220, 22)).toEqual({ first: 100 - OVERSCAN, last: 111 + OVERSCAN });
  });
});
