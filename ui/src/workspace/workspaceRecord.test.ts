import { describe, expect, it } from 'vitest';
import { MAX_MEMBER_DEPTH, nestsDeeperThan, readTree } from './workspaceRecord';

// An array nested `depth` levels deep (0: a plain number).
function nested(depth: number): unknown {
  let value: unknown = 0;
  for (let i = 0; i < depth; i++) value = [value];
  return value;
}

describe('nestsDeeperThan', () => {
  it.each([
    [0, 0, false],
    [1, 0, true],
    [MAX_MEMBER_DEPTH, MAX_MEMBER_DEPTH, false],
    [MAX_MEMBER_DEPTH + 1, MAX_MEMBER_DEPTH, true],
    [30000, MAX_MEMBER_DEPTH, true],
  ])('an array %i deep against a limit of %i: %s', (depth, limit, deeper) => {
    expect(nestsDeeperThan(nested(depth), limit)).toBe(deeper);
  });

  it('counts objects like arrays and looks at every branch', () => {
    expect(nestsDeeperThan({ a: 1, b: { c: { d: [] } } }, 3)).toBe(true);
    expect(nestsDeeperThan({ a: 1, b: { c: { d: 2 } } }, 3)).toBe(false);
  });
});

describe('readTree and deep members', () => {
  const fileOf = (extra: Record<string, unknown>) => ({ type: 'file', id: 'f', path: '/a.md', ...extra });

  it('keeps nodes whose members nest within the limit as the very objects read', () => {
    const file = fileOf({ note: nested(MAX_MEMBER_DEPTH) });
    const folder = { type: 'folder', id: 'd', name: 'D', expanded: true, children: [fileOf({ tag: 'x' })], extra: {} };
    const tree = readTree([file, folder]);
    expect(tree[0]).toBe(file);
    expect(tree[1]).toBe(folder);
  });

  it('drops a member nested past the limit from a root file, a folder and a folder child', () => {
    const deep = nested(30000);
    const tree = readTree([
      fileOf({ note: deep, tag: 'kept' }),
      { type: 'folder', id: 'd', name: 'D', expanded: false, children: [fileOf({ id: 'c', bad: deep })], bad: deep },
    ]);
    expect(tree).toEqual([
      { type: 'file', id: 'f', path: '/a.md', tag: 'kept' },
      { type: 'folder', id: 'd', name: 'D', expanded: false, children: [{ type: 'file', id: 'c', path: '/a.md' }] },
    ]);
    // What is left can go to the shell as one JSON text.
    expect(JSON.stringify(tree).length).toBeLessThan(400);
  });
});
