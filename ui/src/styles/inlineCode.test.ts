import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { renderMarkdown } from '@/markdown/markdownRenderer';
import { PRINT_STYLESHEET } from '@/pdf/printStyles';

const previewStyles = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'previewStyles.css'), 'utf8');

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string, scheme: string) => `${scheme}://localhost/${encodeURIComponent(path)}`,
}));

// Inline code is a chip (a padded, rounded background); a code block's code is not, wherever
// the block stands.
const documents: [string, string, boolean][] = [
  // markdown, where the code element is, chip
  ['text `x` text', 'p > code', true],
  ['- item `x`', 'li > code', true],
  ['- item\n\n  ```\n  line one\n  line two\n  ```', 'li > pre > code', false],
  ['- item\n\n      indented code', 'li > pre > code', false],
  ['1. item\n\n   > ```js\n   > let a = 1;\n   > ```', 'li blockquote pre > code', false],
  ['> - `x` in a quoted list', 'blockquote li > code', true],
  ['```\nplain\n```', 'pre > code', false],
];

const stylesheets: [string, string, string][] = [
  // name, style text, class of the element that holds the rendering
  ['preview', previewStyles, 'preview-content'],
  ['print', PRINT_STYLESHEET, 'pdf-content'],
];

let added: HTMLElement[] = [];
afterEach(() => {
  for (const element of added) element.remove();
  added = [];
});

function show(styles: string, holderClass: string, markdown: string): HTMLElement {
  const style = document.createElement('style');
  style.textContent = styles;
  const holder = document.createElement('div');
  holder.className = holderClass;
  holder.innerHTML = renderMarkdown(markdown, null);
  document.head.append(style);
  document.body.append(holder);
  added.push(style, holder);
  return holder;
}

describe.each(stylesheets)('code in the %s stylesheet', (_name, styles, holderClass) => {
  it.each(documents)('%j: the code at %s is a chip: %s', (markdown, where, chip) => {
    const code = show(styles, holderClass, markdown).querySelector(where);
    expect(code).not.toBeNull();
    const { paddingLeft } = getComputedStyle(code!);
    expect(paddingLeft === '0.3em').toBe(chip);
  });
});
