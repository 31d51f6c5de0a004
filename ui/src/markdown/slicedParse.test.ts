import { existsSync, readFileSync } from 'node:fs';
import markdownit from 'markdown-it';
import { describe, expect, it } from 'vitest';
import { parseWhole } from './incrementalParse';
import { startSlicedParse } from './slicedParse';

const md = markdownit('default', { linkify: true, typographer: true });
const render = (tokens: Parameters<typeof md.renderer.render>[0]) => md.renderer.render(tokens, md.options, {});

// Documents whose blocks run across any cut: fences, lists with loose items and lazy lines,
// tables, setext headings, quotes, indented code, and the text's ends.
const documents: [string, string][] = [
  ['empty', ''],
  ['one line', 'a'],
  ['blank lines only', '\n\n\n'],
  ['paragraphs', 'one\ntwo\n\nthree\n\nfour\nfive\nsix\n'],
  ['a long fence', 'intro\n\n```js\n' + 'let a = 1;\n\n'.repeat(12) + '```\n\nafter\n'],
  ['an unclosed fence', 'intro\n\n```\n' + 'code\n'.repeat(9)],
  ['a loose list', '- a\n\n  more a\n\n- b\nlazy\n\n      indented\n- c\n\n1. x\n2. y\n\nend'],
  ['a table', 'h\n\n| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\nnot a row\n\nz'],
  ['setext headings', 'Title\n=====\n\nSub\n---\ntext\n***\n- - -\n'],
  ['quotes', '> a\nlazy\n> > b\n>\n> c\n\n> d\n\n'],
  ['indented code', '    one\n\n    two\n  \n    three\nafter'],
  ['headings and rules', '# a\n## b\n---\n# c\ntext\n# d'],
  ['CRLF-free mix', 'a *b*\n\n```\n```\n\n- [link](x.md)\n\n<div>\nhtml\n</div>\n\n***x***'],
];

describe('startSlicedParse', () => {
  it.each(documents)('parses %s exactly as a whole parse, whatever the run length', (_name, text) => {
    const whole = parseWhole(md, text, render);
    for (const lines of [1, 2, 3, 5, 8]) {
      const parse = startSlicedParse(md, text, render, lines);
      let steps = 0;
      while (!parse.done) {
        parse.step();
        steps++;
      }
      expect(parse.finish(), `${lines} lines a step`).toEqual(whole);
      if (lines === 1 && whole.blocks.length > 6) expect(steps).toBeGreaterThan(1);
    }
  });

  it('gives a document with a reference definition its whole parse, wherever the definition is', () => {
    for (const text of ['[a]\n\n' + 'para\n\n'.repeat(10) + '[a]: /x', '- [a]\n\n  > [a]: /y\n\n' + 'p\n\n'.repeat(6)]) {
      const parse = startSlicedParse(md, text, render, 2);
      expect(parse.finish()).toEqual(parseWhole(md, text, render));
      expect(parse.finish().blocks.some((block) => block.html.includes('href="/'))).toBe(true);
    }
  });

  const large = '/work/shared/bench/large.md';
  it.runIf(existsSync(large))('parses the large document as a whole parse does', () => {
    const text = readFileSync(large, 'utf8');
    expect(startSlicedParse(md, text, render).finish()).toEqual(parseWhole(md, text, render));
  }, 60_000);
});
