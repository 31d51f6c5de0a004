import { readFileSync, existsSync } from 'node:fs';
import markdownit from 'markdown-it';
import type { MarkdownIt } from 'markdown-it';
import hljs from 'highlight.js';
import { describe, expect, it, vi } from 'vitest';
import { renderMarkdown, renderMarkdownBlocks, unquoteImagePaths } from './markdownRenderer';

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string, scheme: string) => `${scheme}://localhost/${encodeURIComponent(path)}`,
}));

// The renderer reuses inline runs, their HTML and highlighted blocks between renderings; its output
// must stay exactly what a fresh markdown-it with the same options produces.
function referenceRender(markdown: string, documentPath: string | null): string {
  const md: MarkdownIt = markdownit('default', {
    html: false,
    linkify: true,
    typographer: true,
    highlight: (code: string, language: string): string => {
      const known = language && hljs.getLanguage(language);
      const body: string = known
        ? hljs.highlight(code, { language, ignoreIllegals: true }).value
        : md.utils.escapeHtml(code);
      return `<pre class="hljs"><code>${body}</code></pre>`;
    },
  });
  const folder = documentPath ? documentPath.slice(0, documentPath.lastIndexOf('/')) : '';
  md.renderer.rules.image = (tokens, idx, options, env, self) => {
    const token = tokens[idx];
    const src = String(token.attrGet('src'));
    if (!/^(https?:\/\/|\/\/|data:)/.test(src)) {
      let path = decodeURIComponent(src);
      if (documentPath && !path.startsWith('/')) path = `${folder}/${path}`;
      token.attrSet('src', `asset://localhost/${encodeURIComponent(path)}`);
    }
    token.attrSet('alt', self.renderInlineAsText(token.children!, options, env));
    return self.renderToken(tokens, idx, options);
  };
  return md.render(unquoteImagePaths(markdown));
}

const sample = [
  '# Title "quoted" -- dash',
  '',
  'Text with https://example.org and a@b.org, (c) and ... "quotes".',
  '',
  '![pic](img/a%20b.png "t") and ![web](https://x.org/a.png)',
  '',
  '- item one',
  '- item two',
  '',
  '  continued',
  '',
  '> quote',
  '> lazy',
  'line',
  '',
  '```js',
  'const a = "<b>";',
  '```',
  '',
  '    indented',
  '',
  '| a | b |',
  '|---|---|',
  '| `x` | **y** |',
  '',
  'Setext',
  '---',
].join('\n');

describe('cached rendering', () => {
  it('matches a fresh renderer across a series of edits', () => {
    const edits = [
      sample,
      sample.replace('item two', 'item 2 "x"'),
      sample + '\n\n[ref]: https://ref.example\n\nUse [ref] here.',
      sample + '\n\n[ref]: https://other.example\n\nUse [ref] here.',
      sample.replace('```js', '```'),
      sample,
    ];
    for (const text of edits) {
      for (const path of ['/docs/a.md', '/other/b.md', null]) {
        expect(renderMarkdown(text, path)).toBe(referenceRender(text, path));
      }
    }
  });

  it('splits into blocks that join to the whole rendering', () => {
    const blocks = renderMarkdownBlocks(sample, '/docs/a.md');
    expect(blocks.length).toBeGreaterThan(8);
    expect(blocks.join('')).toBe(referenceRender(sample, '/docs/a.md'));
  });

  const large = '/work/shared/bench/large.md';
  it.runIf(existsSync(large))('matches a fresh renderer on the large benchmark document', () => {
    const text = readFileSync(large, 'utf8');
    const edited = text.slice(0, 500_000) + ' typed' + text.slice(500_000);
    const times: number[] = [];
    for (const t of [text, edited, text]) {
      const start = performance.now();
      const html = renderMarkdown(t, '/bench/large.md');
      times.push(performance.now() - start);
      expect(html).toBe(referenceRender(t, '/bench/large.md'));
    }
    if (process.env.PENWICK_RENDER_TIMES) console.log('render ms', times.map(Math.round));
  }, 60_000);
});
