import { describe, expect, it, vi } from 'vitest';
import {
  highlightCode,
  isLocalSource,
  mdRenderer,
  renderMarkdown,
  resolveImagePath,
  unquoteImagePaths,
} from './markdownRenderer';

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string, scheme: string) => `${scheme}://localhost/${encodeURIComponent(path)}`,
}));

const asset = (path: string) => `asset://localhost/${encodeURIComponent(path)}`;

describe('mdRenderer options', () => {
  it('uses the options that shape the output', () => {
    expect(mdRenderer.options).toMatchObject({ html: false, breaks: false, linkify: true, typographer: true });
    expect(mdRenderer.options.highlight).toBe(highlightCode);
  });
});

describe('renderMarkdown', () => {
  it.each([
    ['a single line break does not break the line', 'one\ntwo', '<p>one\ntwo</p>\n'],
    ['raw HTML shows as text', '<b>bold</b> <script>x()</script>', '<p>&lt;b&gt;bold&lt;/b&gt; &lt;script&gt;x()&lt;/script&gt;</p>\n'],
    ['a bare web address becomes a link', 'see https://example.org/x', '<p>see <a href="https://example.org/x">https://example.org/x</a></p>\n'],
    ['an e-mail address becomes a mailto link', 'write me@example.org', '<p>write <a href="mailto:me@example.org">me@example.org</a></p>\n'],
    ['task-list brackets stay text', '- [ ] todo\n- [x] done', '<ul>\n<li>[ ] todo</li>\n<li>[x] done</li>\n</ul>\n'],
    ['headings carry no ids', '# Title\n## Sub', '<h1>Title</h1>\n<h2>Sub</h2>\n'],
    ['a footnote mark without definition stays text', 'text[^1]', '<p>text[^1]</p>\n'],
    ['typographic replacements and curly quotes', '"hi" it\'s (c) a -- b...', '<p>“hi” it’s © a – b…</p>\n'],
    ['strikethrough and tables are on', '~~x~~', '<p><s>x</s></p>\n'],
    ['an indented block has no hljs class', '    let <x>', '<pre><code>let &lt;x&gt;\n</code></pre>\n'],
    ['an empty document renders nothing', '', ''],
  ])('%s', (_, markdown, html) => {
    expect(renderMarkdown(markdown, null)).toBe(html);
  });

  it.each([
    ['json', true],
    ['JSON', true],
    ['Json', true],
    ['js', true],
    ['sh', true],
    ['c++', true],
    ['py', true],
    ['nosuchlanguage', false],
    ['', false],
  ])('a fenced block tagged "%s" is highlighted: %s', (language, highlighted) => {
    const html = renderMarkdown('```' + language + '\n{"a": 1} <b>\n```', null);
    expect(html.startsWith('<pre class="hljs"><code>')).toBe(true);
    expect(html).not.toContain('language-');
    expect(html.includes('<span class="hljs-')).toBe(highlighted);
    if (!highlighted) expect(html).toBe('<pre class="hljs"><code>{&quot;a&quot;: 1} &lt;b&gt;\n</code></pre>\n');
  });
});

describe('highlightCode', () => {
  it('escapes &, <, > and " when the language is unknown', () => {
    expect(highlightCode('a & <b> "c"', 'zzz')).toBe('<pre class="hljs"><code>a &amp; &lt;b&gt; &quot;c&quot;</code></pre>');
  });

  it('gives the same result for the same block again', () => {
    const first = highlightCode('const a = 1;\n', 'typescript');
    expect(first).toContain('hljs-keyword');
    expect(highlightCode('const a = 1;\n', 'typescript')).toBe(first);
    expect(highlightCode('const a = 1;\n', 'zzz')).not.toBe(first);
  });
});

describe('unquoteImagePaths', () => {
  it.each([
    ["![a]('pic.png')", '![a](pic.png)'],
    ['![a]("pic.png")', '![a](pic.png)'],
    ["![a]( ' my pic.png ' )", '![a](<my pic.png>)'],
    ['![a]("my pic.png")', '![a](<my pic.png>)'],
    ["`![a]('x y.png')`", '`![a](<x y.png>)`'],
    ['![a](plain.png)', '![a](plain.png)'],
    ['![a](\'mixed.png")', '![a](\'mixed.png")'],
    ['[link](\'x.md\')', "[link]('x.md')"],
  ])('%s → %s', (input, output) => {
    expect(unquoteImagePaths(input)).toBe(output);
  });

  it('makes a quoted destination with spaces render as an image', () => {
    expect(renderMarkdown("![pic]('my pic.png')", '/docs/a.md')).toBe(
      `<p><img src="${asset('/docs/my pic.png')}" alt="pic"></p>\n`,
    );
  });
});

describe('isLocalSource', () => {
  it.each([
    ['pic.png', true],
    ['/abs/pic.png', true],
    ['http://x.org/a.png', false],
    ['https://x.org/a.png', false],
    ['//cdn.org/a.png', false],
    ['data:image/png;base64,AAAA', false],
    ['HTTPS://X.ORG/a.png', true],
  ])('%s → %s', (source, local) => {
    expect(isLocalSource(source)).toBe(local);
  });
});

describe('resolveImagePath', () => {
  it.each([
    ['img/a.png', '/docs/note.md', '/docs/img/a.png'],
    ['../a.png', '/docs/note.md', '/docs/../a.png'],
    ['./a.png', '/docs/note.md', '/docs/./a.png'],
    ['img/a.png', 'C:\\docs\\note.md', 'C:\\docs\\img\\a.png'],
    ['/abs/a.png', '/docs/note.md', '/abs/a.png'],
    ['C:/pics/a.png', '/docs/note.md', 'C:/pics/a.png'],
    ['d:\\pics\\a.png', '/docs/note.md', 'd:\\pics\\a.png'],
    ['https://x.org/a.png', '/docs/note.md', 'https://x.org/a.png'],
    ['HTTPS://X.ORG/a.png', '/docs/note.md', '/docs/HTTPS://X.ORG/a.png'],
    ['img/a.png', undefined, 'img/a.png'],
    ['img/a.png', null, 'img/a.png'],
  ])('%s in %s → %s', (source, documentPath, resolved) => {
    expect(resolveImagePath(source, documentPath)).toBe(resolved);
  });
});

describe('local images in the rendering', () => {
  const src = (markdown: string, documentPath: string | null) =>
    /<img src="([^"]*)"/.exec(renderMarkdown(markdown, documentPath))?.[1];

  it.each([
    ['a relative source goes to the document folder', '![x](img/a.png)', '/docs/n.md', asset('/docs/img/a.png')],
    ['backslash paths get backslashes', '![x](img/a.png)', 'C:\\docs\\n.md', asset('C:\\docs\\img\\a.png')],
    ['%20 stands for a space', '![x](my%20pic.png)', '/docs/n.md', asset('/docs/my pic.png')],
    ['a lone % names a file with a %', '![x](bad%zz.png)', '/docs/n.md', asset('/docs/bad%zz.png')],
    ['an escape that does not decode is used undecoded', '![x](bad%C3.png)', '/docs/n.md', asset('/docs/bad%C3.png')],
    ['an absolute source stays absolute', '![x](/pics/a.png)', '/docs/n.md', asset('/pics/a.png')],
    ['a drive-letter source stays absolute', '![x](C:\\pics\\a.png)', '/docs/n.md', asset('C:\\pics\\a.png')],
    ['an untitled document passes the source unresolved', '![x](img/a.png)', null, asset('img/a.png')],
    ['an upper-case scheme counts as local', '![x](HTTPS://X.ORG/a.png)', '/docs/n.md', asset('/docs/HTTPS://X.ORG/a.png')],
    ['a web source stays as written', '![x](https://x.org/a%20b.png)', '/docs/n.md', 'https://x.org/a%20b.png'],
    ['a protocol-relative source stays', '![x](//cdn.org/a.png)', '/docs/n.md', '//cdn.org/a.png'],
  ])('%s', (_, markdown, documentPath, expected) => {
    expect(src(markdown, documentPath)).toBe(expected);
  });

  it('uses the plain text of the description as alt text and keeps the title', () => {
    expect(renderMarkdown('![a *b* `c`](p.png "T")', '/d/n.md')).toBe(
      `<p><img src="${asset('/d/p.png')}" alt="a b c" title="T"></p>\n`,
    );
  });

  it('binds the latest document path for direct use of mdRenderer', () => {
    renderMarkdown('', '/first/n.md');
    expect(mdRenderer.render('![x](a.png)')).toContain(asset('/first/a.png'));
    renderMarkdown('', '/second/n.md');
    expect(mdRenderer.render('![x](a.png)')).toContain(asset('/second/a.png'));
  });

  it('renders the same image again identically (tokens are not changed by rendering)', () => {
    const first = renderMarkdown('![x](a.png)\n\n![x](a.png)', '/d/n.md');
    expect(first.split(asset('/d/a.png')).length).toBe(3);
    expect(renderMarkdown('![x](a.png)\n\n![x](a.png)', '/d/n.md')).toBe(first);
  });
});
