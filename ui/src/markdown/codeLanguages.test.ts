import { createRequire } from 'node:module';
import markdownit from 'markdown-it';
import type { MarkdownIt } from 'markdown-it';
import core from 'highlight.js/lib/core';
import haskell from 'highlight.js/lib/languages/haskell';
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string) => path,
  styleNonce: () => null,
  webview: { print: () => new Promise(() => {}) },
}));

// Code in a language outside highlight.js's common set must be highlighted wherever its block
// stands and whichever road the rendering took: every case renders with a page whose modules
// (highlight.js's among them: see the test configuration) have just loaded, and ends as a fresh
// markdown-it with its own highlighter renders the text.
const hljs = core.newInstance();
hljs.registerLanguage('haskell', haskell);
const reference: MarkdownIt = markdownit('default', {
  html: false,
  linkify: true,
  typographer: true,
  highlight: (code: string, language: string): string => {
    const body: string = hljs.getLanguage(language)
      ? hljs.highlight(code, { language, ignoreIllegals: true }).value
      : reference.utils.escapeHtml(code);
    return `<pre class="hljs"><code>${body}</code></pre>`;
  },
});

const code = 'main = putStrLn "hi" -- greet';
const fence = (prefix = '') => [`${prefix}\`\`\`hs`, `${prefix}${code}`, `${prefix}\`\`\``].join('\n') + '\n';
const plainFence = fence();
const inQuote = `Before.\n\n${plainFence}\n${fence('> ')}`;
const inList = `Before.\n\n${plainFence}\n- item\n\n${fence('  ')}`;
const listOnly = `- item\n\n${fence('  ')}\ntext\n`;
const quoteOnly = `> quote\n>\n${fence('> ')}\ntext\n`;
// Two lines a paragraph: the first run of the sliced parse ends inside the list, after its fence.
const cutList =
  Array.from({ length: 746 }, (_, i) => `Paragraph ${i}.\n`).join('\n') +
  `\n- item\n\n${fence('  ')}\n  tail\n` +
  Array.from({ length: 10 }, (_, i) => `- more ${i}\n`).join('');
const large = `${'Words in a long document. '.repeat(19_231)}\n\n${plainFence}`;

type Renderer = typeof import('./markdownRenderer');

/** Gives a language loaded later time to arrive, as the page would. */
async function later(): Promise<void> {
  await import('highlight.js');
  await new Promise((resolve) => setTimeout(resolve, 0));
}

function stepped(r: Renderer, text: string, path: string): string {
  const rendering = r.startBlockRendering(text, path);
  rendering.step();
  return rendering.finish().join('');
}

const editedList = listOnly.replace('item', 'items');
const editedQuote = quoteOnly.replace('quote', 'quoted');
const fenceThenLong = `${plainFence}\n${cutList}`;

// Each road renders, gives the languages time to arrive, and renders the text it ends with again.
const roads: [string, string, (r: Renderer) => Promise<string>][] = [
  ['a second block of the same code in a quote', inQuote, async (r) => {
    r.renderMarkdown(inQuote, '/d/a.md');
    await later();
    return r.renderMarkdown(inQuote, '/d/a.md');
  }],
  ['a second block of the same code in a list item', inList, async (r) => {
    r.renderMarkdown(inList, '/d/a.md');
    await later();
    return r.renderMarkdown(inList, '/d/a.md');
  }],
  ['the same code in a quote of another tab', fence('> '), async (r) => {
    r.renderMarkdown(plainFence, '/d/a.md');
    r.renderMarkdown(fence('> '), '/d/b.md');
    await later();
    return r.renderMarkdown(fence('> '), '/d/b.md');
  }],
  ['a list cut between two runs of the sliced parse', cutList, async (r) => {
    r.startBlockRendering(cutList, '/d/long.md').finish();
    await later();
    return r.renderMarkdown(cutList, '/d/long.md');
  }],
  ['an edit inside a list with the fence', editedList, async (r) => {
    r.renderMarkdown(listOnly, '/d/a.md');
    r.renderMarkdown(editedList, '/d/a.md');
    await later();
    return r.renderMarkdown(editedList, '/d/a.md');
  }],
  ['an edit inside a quote with the fence', editedQuote, async (r) => {
    r.renderMarkdown(quoteOnly, '/d/a.md');
    r.renderMarkdown(editedQuote, '/d/a.md');
    await later();
    return r.renderMarkdown(editedQuote, '/d/a.md');
  }],
  ['idle steps of a hidden preview after a parse that held the block', fenceThenLong, async (r) => {
    r.renderMarkdown(plainFence, '/d/a.md');
    const rendering = r.startBlockRendering(fenceThenLong, '/d/new.md');
    rendering.step();
    await later();
    rendering.finish();
    return r.renderMarkdown(fenceThenLong, '/d/new.md');
  }],
  ['a new document rendered in idle steps', cutList, async (r) => stepped(r, cutList, '/d/new.md')],
  ['the first rendering of a document', inList, async (r) => r.renderMarkdown(inList, '/d/a.md')],
];

describe('code in every language', () => {
  let r: Renderer;

  beforeEach(async () => {
    // highlight.js's modules share one core through the require cache.
    const require = createRequire(import.meta.url);
    for (const key of Object.keys(require.cache)) if (key.includes('/highlight.js/')) delete require.cache[key];
    vi.resetModules();
    r = await import('./markdownRenderer');
  });

  it.each(roads)('is highlighted in %s', async (_road, text, render) => {
    const expected = reference.render(text);
    expect(expected).toContain('<span class="hljs-string">');
    expect(await render(r)).toBe(expected);
  });

  it('is highlighted in a PDF exported at once, and in the preview after it', async () => {
    const { exportToPdf, EXPORT_CONTENT_ID } = await import('@/pdf/exportPdf');
    const expected = reference.render(large);
    expect(expected).toContain('<span class="hljs-string">');
    const serialised = document.createElement('main');
    serialised.className = 'pdf-content';
    serialised.innerHTML = expected;
    const done = exportToPdf(large, 'Large');
    expect(document.getElementById(EXPORT_CONTENT_ID)!.innerHTML).toBe(serialised.outerHTML);
    window.dispatchEvent(new Event('afterprint'));
    await done;
    await later();
    expect(r.renderMarkdownBlocks(large, '/d/large.md').join('')).toBe(expected);
  });
});
