import { describe, expect, it } from 'vitest';
import { basename, dirname, isJsonPath, pathSeparator } from './paths';

describe('basename', () => {
  it.each([
    ['/notes/plan.md', 'plan.md'],
    ['C:\\docs\\a.md', 'a.md'],
    ['C:\\docs/mixed\\b.md', 'b.md'],
    ['a.md', 'a.md'],
    ['/notes/', ''],
    ['', ''],
  ])('%s → %s', (path, expected) => expect(basename(path)).toBe(expected));
});

describe('dirname', () => {
  it.each([
    ['/notes/plan.md', '/notes'],
    ['C:\\docs\\a.md', 'C:\\docs'],
    ['/a/b\\c.md', '/a/b'],
    ['/a.md', ''],
    ['\\a.md', ''],
    ['a.md', ''],
    ['', ''],
  ])('%s → %s', (path, expected) => expect(dirname(path)).toBe(expected));
});

describe('pathSeparator', () => {
  it.each([
    ['C:\\docs\\a.md', '\\'],
    ['/notes/a.md', '/'],
    ['a.md', '/'],
  ])('%s → %s', (path, expected) => expect(pathSeparator(path)).toBe(expected));
});

describe('isJsonPath', () => {
  it.each([
    ['DATA.JSON', true],
    ['/a/b.json', true],
    ['/a/b.jsonc', false],
    ['/a/json', false],
    [null, false],
  ])('%s → %s', (path, expected) => expect(isJsonPath(path)).toBe(expected));
});
