import { readFileSync, existsSync } from 'node:fs';
import markdownit from 'markdown-it';
import type { MarkdownIt } from 'markdown-it';
import hljs from 'highlight.js';
import { describe, expect, it, vi } from 'vitest';
import {
  isLocalSource,
  renderMarkdown,
  renderMarkdownBlocks,
  resolveImagePath,
  startBlockRendering,
  unquoteImagePaths,
} from './markdownRenderer';

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string, scheme: string) => `${scheme}://localhost/${encodeURIComponent(path)}`,
}));

// The renderer reuses unchanged blocks, inline runs, their HTML and highlighted code between
// renderings; its output must stay exactly what a fresh markdown-it with the same options
// produces. For a longer hunt: PENWICK_FUZZ_SEED, PENWICK_FUZZ_EDITS and PENWICK_FUZZ_DOC (a
// document whose first 60 000 characters are edited at random).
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
  // Path resolution has its own table of cases; here it only has to be the same.
  md.renderer.rules.image = (tokens, idx, options, env, self) => {
    const token = tokens[idx];
    const src = String(token.attrGet('src'));
    if (isLocalSource(src)) {
      let decoded = src;
      try {
        decoded = decodeURIComponent(src);
      } catch {
        // used undecoded
      }
      token.attrSet('src', `asset://localhost/${encodeURIComponent(resolveImagePath(decoded, documentPath))}`);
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

  it('renders a long new document step by step, then its edits, as a fresh renderer does', () => {
    const long = Array.from({ length: 120 }, (_, i) => sample.replace('Title', `Title ${i}`)).join('\n\n');
    for (const text of [long, long.replace('item two', 'item 2'), long + '\n\n```\nopen fence']) {
      const rendering = startBlockRendering(text, '/docs/long.md');
      let steps = 0;
      while (!rendering.done) {
        rendering.step();
        steps++;
      }
      if (text === long) expect(steps).toBeGreaterThan(1);
      expect(rendering.finish().join('')).toBe(referenceRender(text, '/docs/long.md'));
    }
  });

  it('splits into blocks that join to the whole rendering', () => {
    const blocks = renderMarkdownBlocks(sample, '/docs/a.md');
    expect(blocks.length).toBeGreaterThan(8);
    expect(blocks.join('')).toBe(referenceRender(sample, '/docs/a.md'));
  });

  // Edits that change how the blocks around them parse: fences opened and closed, lists and
  // quotes that run on, setext underlines, tables, reference definitions, line endings.
  const snippets = [
    '```', '```js\n', '~~~', '\n\n', '\n', '- ', '1. ', '> ', '    ', '\t', '|---|---|\n', '| a | b |\n',
    '===\n', '---\n', '[ref]: https://r.example\n', '[ref]', '*', '_', '`', '#', 'text ', '\r\n', '![i](p.png)',
    '"', "'", '<', '\\',
  ];

  function seeded(seed: number) {
    return () => {
      seed = (seed * 1103515245 + 12345) & 0x7fffffff;
      return seed / 0x7fffffff;
    };
  }

  function randomEdit(text: string, random: () => number): string {
    const at = Math.floor(random() * (text.length + 1));
    const kind = random();
    if (kind < 0.45) return text.slice(0, at) + snippets[Math.floor(random() * snippets.length)] + text.slice(at);
    if (kind < 0.8) return text.slice(0, at) + text.slice(at + 1 + Math.floor(random() * 40));
    const lineStart = text.lastIndexOf('\n', at - 1) + 1;
    return text.slice(0, lineStart) + text.slice(text.indexOf('\n', at) + 1 || text.length);
  }

  it('matches a fresh renderer after every one of many random edits', () => {
    const base = process.env.PENWICK_FUZZ_DOC
      ? readFileSync(process.env.PENWICK_FUZZ_DOC, 'utf8').slice(0, 60_000)
      : [sample, sample.replace(/```js[\s\S]*?```/, '```\nunclosed'), '- a\n\n- b\n\n  c\n\nd\n'].join('\n\n');
    const random = seeded(Number(process.env.PENWICK_FUZZ_SEED ?? 7));
    let text = base;
    for (let i = 0; i < Number(process.env.PENWICK_FUZZ_EDITS ?? 400); i++) {
      text = i % 60 === 0 ? base : randomEdit(text, random);
      expect(renderMarkdown(text, '/docs/a.md'), `edit ${i}: ${JSON.stringify(text)}`).toBe(referenceRender(text, '/docs/a.md'));
    }
  }, 600_000);

  const small = '/work/shared/bench/small.md';
  it.runIf(existsSync(small))('matches a fresh renderer on the small benchmark document through typing', () => {
    const text = readFileSync(small, 'utf8');
    const random = seeded(5);
    let t = text;
    expect(renderMarkdown(t, '/bench/small.md')).toBe(referenceRender(t, '/bench/small.md'));
    for (let i = 0; i < 200; i++) {
      t = i % 3 === 2 ? randomEdit(t, random) : t.slice(0, 3000 + i) + 'q' + t.slice(3000 + i);
      expect(renderMarkdown(t, '/bench/small.md'), `edit ${i}`).toBe(referenceRender(t, '/bench/small.md'));
    }
  });

  const large = '/work/shared/bench/large.md';
  it.runIf(existsSync(large))('matches a fresh renderer on the large benchmark document', () => {
    const text = readFileSync(large, 'utf8');
    const edited = text.slice(0, 500_000) + ' typed' + text.slice(500_000);
    const times: number[] = [];
    const random = seeded(11);
    const texts = [text, edited, text];
    for (let i = 0, t = text; i < 12; i++) texts.push((t = randomEdit(t, random)));
    for (const t of texts) {
      const start = performance.now();
      const html = renderMarkdown(t, '/bench/large.md');
      times.push(performance.now() - start);
      expect(html).toBe(referenceRender(t, '/bench/large.md'));
    }
    if (process.env.PENWICK_RENDER_TIMES) console.log('render ms', times.map(Math.round));
  }, 60_000);
});
