import { describe, expect, it } from 'vitest';
import { shortened } from './shownText';

describe('shortened', () => {
  it.each([
    ['a short text', 'abc', 5, 'abc'],
    ['a text of the bound', 'abcde', 5, 'abcde'],
    ['a longer text, its middle given up', 'abcdefghij', 5, 'ab\u2026ij'],
    ['an even bound', 'abcdefghij', 6, 'abc\u2026ij'],
    ['a pair of UTF-16 units never split at the start', 'a\u{1f680}bcdefgh', 5, 'a\u2026gh'],
    ['a pair never split at the end', 'abcdefg\u{1f680}h', 5, 'ab\u2026h'],
  ])('%s', (_name, text, max, shown) => {
    expect(shortened(text, max)).toBe(shown);
  });
});
