import { describe, expect, it } from 'vitest';
import { countWords } from './countWords';

describe('countWords', () => {
  it.each([
    ['', 0],
    ['   \n\t ', 0],
    ['hello', 1],
    ['  hello   world\n', 2],
    ['a\u00a0b', 2],
    ['a\u3000b\u2028c\u2029d', 4],
    ['a\u2000b\u200ac\u202fd\u205fe\u1680f\ufeffg', 7],
    ['a\u000bb\u000cc\rd', 4],
    ['😀', 1],
    // U+200B (zero-width space) and U+0085 are not white space here.
    ['a\u200bb', 1],
    ['a\u0085b', 1],
  ])('%j → %i', (text, expected) => expect(countWords(text)).toBe(expected));
});
