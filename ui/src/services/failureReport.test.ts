import { describe, expect, it } from 'vitest';
import { failureMessage, openFailuresMessage, SHOWN_PATH_CHARS, SHOWN_REASON_CHARS } from './failureReport';

const longestLine = (text: string) => Math.max(...text.split('\n').map((line) => line.length));

describe('what a message shows', () => {
  it.each([
    ['a path of 10,000,000 characters', '/' + 'p'.repeat(10_000_000) + '/end.md', 'No such file'],
    ['a reason of 1,000,000 characters', '/a.md', 'r'.repeat(1_000_000)],
  ])('a message for %s keeps every line within its bounds and the file name', (_name, path, reason) => {
    const text = failureMessage('open', path, reason);
    expect(longestLine(text)).toBeLessThanOrEqual(Math.max(SHOWN_PATH_CHARS + 'Could not open '.length, SHOWN_REASON_CHARS));
    expect(text.split('\n')[0]).toMatch(/^Could not open \/p+\u2026p+\/end\.md$|^Could not open \/a\.md$/);
  });

  it('names a long path of many failures cut as well', () => {
    const failures = [{ path: '/' + 'q'.repeat(50_000), error: 'Is a directory (os error 21)' }, { path: '/b', error: 'x' }];
    const text = openFailuresMessage(failures);
    expect(longestLine(text)).toBeLessThanOrEqual(SHOWN_PATH_CHARS);
    expect(text.split('\n\n')).toHaveLength(3);
  });
});
