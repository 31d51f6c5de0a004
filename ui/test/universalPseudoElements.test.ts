import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import postcss from 'postcss';
import { describe, expect, it } from 'vitest';
import { universalPseudoElements, withoutUniversalPseudoElements } from '../vite/universalPseudoElements';

describe('rules for every element’s ::before and ::after', () => {
  it.each([
    [['*', '::after', '::before', '::backdrop'], ['*', '::backdrop']],
    [['*', '*::before', '*::after'], ['*']],
    [['*', ':before', ':after'], ['*']],
    [['.cm-tooltip-arrow::before', 'a:hover::after'], ['.cm-tooltip-arrow::before', 'a:hover::after']],
    [['::selection', '*'], ['::selection', '*']],
  ])('%j keeps %j', (selectors, kept) => {
    expect(withoutUniversalPseudoElements(selectors)).toEqual(kept);
  });

  it('leaves none in the framework’s base styles, and the rest of their rules as they were', async () => {
    const preflight = readFileSync(createRequire(import.meta.url).resolve('tailwindcss/preflight.css'), 'utf8');
    const before = postcss.parse(preflight);
    const after = (await postcss([universalPseudoElements()]).process(preflight, { from: undefined })).root;
    const selectorsOf = (root: postcss.Root) => {
      const all: string[][] = [];
      root.walkRules((rule) => void all.push(rule.selectors));
      return all;
    };
    expect(selectorsOf(before).flat()).toContain('::before');
    expect(selectorsOf(after).flat().filter((s) => /^\*?::?(before|after)$/.test(s))).toEqual([]);
    expect(selectorsOf(after)).toHaveLength(selectorsOf(before).length);
    const everyElement = after.nodes.find((n): n is postcss.Rule => n.type === 'rule' && n.selectors.includes('*'));
    expect(everyElement?.toString()).toContain('box-sizing: border-box');
  });
});
