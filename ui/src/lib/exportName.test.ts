import { describe, expect, it } from 'vitest';
import { exportName } from './exportName';

describe('exportName', () => {
  it.each([
    ['/docs/report.final.md', 'report.final'],
    ['/docs/README', 'README'],
    ['C:\\docs\\memo.md', 'memo'],
    ['/docs/a.', 'a'],
    ['/docs/.md', 'Untitled'],
    ['/home/.notes', 'Untitled'],
    ['/home/..md', '.'],
    ['/docs/ .md', 'Untitled'],
    [null, 'Untitled'],
    ['', 'Untitled'],
  ])('%s prints as %s', (filePath, expected) => {
    expect(exportName(filePath)).toBe(expected);
  });
});
