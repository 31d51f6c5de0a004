import { describe, expect, it, vi } from 'vitest';
import { mdRenderer } from '@/markdown/markdownRenderer';
import { layOutForPrint, PRINT_KEEP_CLASS, PRINT_LONG_WORD_CLASS } from './printLayout';

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string, scheme: string) => `${scheme}://localhost/${encodeURIComponent(path)}`,
}));

function laidOut(markdown: string): HTMLElement {
  const main = document.createElement('main');
  main.innerHTML = mdRenderer.render(markdown);
  const text = main.textContent;
  layOutForPrint(main);
  expect(main.textContent).toBe(text);
  return main;
}

/** The top level of `main`: each kept group as the list of the tags it holds. */
const outline = (main: HTMLElement) =>
  Array.from(main.children, (child) =>
    child.classList.contains(PRINT_KEEP_CLASS) && child.tagName === 'DIV'
      ? Array.from(child.children, (c) => c.tagName.toLowerCase())
      : child.tagName.toLowerCase(),
  );

/** Prose of exactly `length` characters. */
const prose = (length: number) => `${'lorem ipsum '.repeat(60).slice(0, length - 1)}.`;

describe('layOutForPrint', () => {
  it.each([
    ['# A\n\ntext\n\nmore', [['h1', 'p'], 'p']],
    ['# A\n## B\n### C\n\ntext', [['h1', 'h2', 'h3', 'p']]],
    ['## A\n\n```\ncode\n```\n\n## B\n\n| a |\n|---|\n| 1 |\n\n## C\n\n- item', [['h2', 'pre'], ['h2', 'table'], ['h2', 'ul']]],
    ['text\n\n# Last', ['p', 'h1']],
    ['> # Quoted\n>\n> text', ['blockquote']],
  ])('keeps each heading with the block after it: %j', (markdown, expected) => {
    expect(outline(laidOut(markdown))).toEqual(expected);
  });

  it.each([
    ['a word', true],
    [prose(600), true],
    [prose(601), false],
  ])('keeps a paragraph too short to leave three lines on each side of a break whole: %#', (text, kept) => {
    expect(laidOut(text).querySelector('p')!.classList.contains(PRINT_KEEP_CLASS)).toBe(kept);
  });

  it.each([
    // table, words that may break anywhere
    [`| ${'w'.repeat(130)} | short |\n|---|---|\n| internationalisation | x |`, ['w'.repeat(130)]],
    [`| a |\n|---|\n| ${'u'.repeat(78)} and ${'v'.repeat(79)} \`${'c'.repeat(80)}\` |`, ['v'.repeat(79), 'c'.repeat(80)]],
    ['| a | b | c | d | e | f |\n|-|-|-|-|-|-|\n| 1 | 2 | 3 | 4 | 5 | twelve-chars |', ['twelve-chars']],
    [`${'p'.repeat(200)}\n\n| a |\n|---|\n| b |`, []],
  ])('lets only the words longer than a column\'s share of the line break in a table: %#', (markdown, breaking) => {
    const main = laidOut(markdown);
    expect(Array.from(main.querySelectorAll(`.${PRINT_LONG_WORD_CLASS}`), (s) => s.textContent)).toEqual(breaking);
  });
});
