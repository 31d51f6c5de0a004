import { readFileSync, existsSync } from 'node:fs';
import markdownit from 'markdown-it';
import { describe, expect, it } from 'vitest';
import { parseIncrementally, parseWhole } from './incrementalParse';
import type { ParsedDocument } from './incrementalParse';

const md = markdownit('default', { linkify: true, typographer: true });
const render = (tokens: Parameters<typeof md.renderer.render>[0]) => md.renderer.render(tokens, md.options, {});

function seeded(seed: number) {
  return () => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed / 0x7fffffff;
  };
}

const pieces = ['\n', '\n\n', 'a', ' word ', '# h\n', '- x\n', '```\n', '\n\n\n'];

function randomEdit(text: string, random: () => number): string {
  const at = Math.floor(random() * (text.length + 1));
  if (random() < 0.5) return text.slice(0, at) + pieces[Math.floor(random() * pieces.length)] + text.slice(at);
  return text.slice(0, at) + text.slice(at + 1 + Math.floor(random() * 12));
}

describe('parseIncrementally', () => {
  it('keeps the line starts and blocks of a whole parse through edits at both ends and in between', () => {
    const random = seeded(3);
    const texts = ['', '\n', 'a\n', 'a\n\nb', '\n\nb\n'];
    let text = 'one\n\ntwo\nthree\n\n- a\n- b\n\n```\ncode\n```\n\nend\n';
    for (let i = 0; i < 300; i++) texts.push((text = i % 50 === 0 ? texts[i % 5] : randomEdit(text, random)));
    let previous: ParsedDocument | null = null;
    for (const t of texts) {
      const whole = parseWhole(md, t, render);
      const next: ParsedDocument = parseIncrementally(md, previous, t, render);
      expect(next.lineStarts, JSON.stringify(t)).toEqual(whole.lineStarts);
      expect(next.blocks, JSON.stringify(t)).toEqual(whole.blocks);
      previous = next;
    }
  });

  const large = '/work/shared/bench/large.md';
  it.runIf(existsSync(large))('keeps the line starts of the large document through typing', () => {
    const text = readFileSync(large, 'utf8');
    let previous = parseWhole(md, text, render);
    let current = text;
    for (const [at, insert] of [[500_000, 'x'], [500_001, '\n'], [500_002, '\n\n'], [0, '\n'], [current.length, 'end\n']] as const) {
      current = current.slice(0, at) + insert + current.slice(at);
      previous = parseIncrementally(md, previous, current, render);
      expect(previous.lineStarts).toEqual(parseWhole(md, current, render).lineStarts);
    }
  }, 60_000);
});
