import { describe, expect, it } from 'vitest';
import { countWords, createWordCounter } from './countWords';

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

describe('countWords against splitting at white-space runs', () => {
  const whiteSpace = [0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x20, 0xa0, 0x1680, 0x2000, 0x2005, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000, 0xfeff];
  // The neighbours of every range of the set, which are not white space.
  const neighbours = [0x08, 0x0e, 0x1f, 0x21, 0x85, 0x9f, 0xa1, 0x167f, 0x1681, 0x1fff, 0x200b, 0x2027, 0x202a, 0x202e, 0x2030, 0x205e, 0x2060, 0x2fff, 0x3001, 0xfefe, 0xff00, 0xd83d, 0xde00];
  const alphabet = [...whiteSpace, ...neighbours, 0x61];
  const reference = (text: string) =>
    text.split(/[\t-\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+/).filter((piece) => piece !== '').length;

  it('agrees on random texts over the set and its neighbours', () => {
    let seed = 7;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
    for (let round = 0; round < 500; round++) {
      const codes = Array.from({ length: next() % 40 }, () => alphabet[next() % alphabet.length]);
      const text = String.fromCharCode(...codes);
      expect(countWords(text), JSON.stringify(text)).toBe(reference(text));
    }
  });
});

describe('createWordCounter', () => {
  // Edits that join and split words at the edges of the changed stretch.
  const pieces = [' ', 'a', 'ab cd', '\u00a0', '\n\n', 'x ', ' y', ''];

  it('counts as countWords does through a series of edits', () => {
    const count = createWordCounter();
    let seed = 11;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
    let text = 'one two  three\nfour';
    const texts = ['', 'a', '', ' a ', text];
    for (let round = 0; round < 400; round++) {
      const at = next() % (text.length + 1);
      const removed = next() % 4;
      text = round % 97 === 0 ? pieces[next() % pieces.length] : text.slice(0, at) + pieces[next() % pieces.length] + text.slice(at + removed);
      texts.push(text);
    }
    for (const t of texts) expect(count(t), JSON.stringify(t)).toBe(countWords(t));
  });

  it('keeps separate counts per counter', () => {
    const first = createWordCounter();
    const second = createWordCounter();
    expect(first('a b c')).toBe(3);
    expect(second('a')).toBe(1);
    expect(first('a b c d')).toBe(4);
  });
});
