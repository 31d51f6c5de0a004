import { describe, expect, it } from 'vitest';
import { displayName, renamedPath } from './renamePath';

describe('renamedPath', () => {
  it.each<[string, string, string | null]>([
    ['/a/b/notes.md', '  plan.md ', '/a/b/plan.md'],
    ['/a/b/notes.md', 'plan.md', '/a/b/plan.md'],
    ['C:\\docs\\notes.md', 'plan.md', 'C:\\docs\\plan.md'],
    ['C:\\docs/mixed/notes.md', 'plan.md', 'C:\\docs/mixed\\plan.md'],
    ['/notes.md', 'plan.md', 'plan.md'],
    ['notes.md', 'plan.md', 'plan.md'],
    ['', 'plan.md', 'plan.md'],
    ['/a/b/notes.md', 'notes.md', null],
    ['/a/b/notes.md', '  notes.md\t', null],
    ['/a/b/notes.md', '   ', null],
    ['/a/b/notes.md', '', null],
    ['', 'Untitled', null],
    ['/a/b/notes.md', 'sub/plan.md', '/a/b/sub/plan.md'],
  ])('%j renamed to %j gives %j', (oldPath, typed, expected) => {
    expect(renamedPath(oldPath, typed)).toBe(expected);
  });
});

describe('displayName', () => {
  it.each([
    ['/a/b/notes.md', 'notes.md'],
    ['C:\\docs\\a.md', 'a.md'],
    ['', 'Untitled'],
  ])('%j shows as %j', (path, shown) => expect(displayName(path)).toBe(shown));
});
