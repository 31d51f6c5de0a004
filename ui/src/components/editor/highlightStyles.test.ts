import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Compartment, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { forceParsing, type HighlightStyle, type TagStyle } from '@codemirror/language';
import type { Tag } from '@lezer/highlight';
import { afterEach, describe, expect, it } from 'vitest';
import type { Theme } from '@/types';
import { editorExtensions } from './extensions';
import { darkEditorColours, highlightStyleFor } from './highlightStyles';

/** WCAG relative luminance of a #rgb or #rrggbb colour. */
function luminance(colour: string): number {
  let digits = colour.slice(1);
  if (digits.length === 3) digits = [...digits].map((d) => d + d).join('');
  const [r, g, b] = [0, 2, 4].map((i) => {
    const c = parseInt(digits.slice(i, i + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a: string, b: string): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

/** A light colour token as the global stylesheet defines it. */
function lightToken(name: string): string {
  const css = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '../../styles/globals.css'), 'utf8');
  const lightBlock = css.slice(css.indexOf(":root[data-theme='light']"));
  const value = new RegExp(`--color-${name}:\\s*(#[0-9a-fA-F]+)`).exec(lightBlock)?.[1];
  if (!value) throw new Error(`no light token ${name}`);
  return value;
}

const editorColours: Record<Theme, { background: string; text: string }> = {
  light: { background: lightToken('editor-bg'), text: lightToken('text') },
  dark: darkEditorColours,
};

const themes: Theme[] = ['light', 'dark'];

const tagsOf = (spec: TagStyle): readonly Tag[] => (Array.isArray(spec.tag) ? spec.tag : [spec.tag as Tag]);

/** Each class the style hands out → the colour it sets and its place in the style sheet. */
function classColours(style: HighlightStyle): Map<string, { colour?: string; order: number }> {
  const classes = new Map<string, { colour?: string; order: number }>();
  style.specs.forEach((spec, order) => {
    for (const tag of tagsOf(spec)) {
      const name = style.style([tag]);
      if (name && !classes.has(name)) classes.set(name, { colour: spec.color as string | undefined, order });
    }
  });
  return classes;
}

const sample = [
  '# A heading',
  '',
  '## Second *level*',
  '',
  'Text with *emphasis*, **strong**, `code` and ~~no~~ a [link](https://example.com "Title").',
  'An autolink <https://example.com/x> and ![image](pic.png) and [ref][label].',
  '',
  '- a list item',
  '  1. nested **item**',
  '',
  '> a quote',
  '',
  '---',
  '',
  '```js',
  'const x = 1;',
  '```',
  '',
  '<!-- a comment -->',
  '<b>html</b> \\* escaped',
  '',
  '[label]: https://example.com/ref',
].join('\n');

let view: EditorView | null = null;
afterEach(() => {
  view?.destroy();
  view = null;
});

function renderSample(theme: Theme): EditorView {
  const settings = { isJson: false, theme, fontSize: 14, wordWrap: false, lineNumbers: false };
  const reports = { onUpdate: () => {}, onScroll: () => {} };
  const state = EditorState.create({ doc: sample, extensions: editorExtensions(settings, reports, new Compartment()) });
  view = new EditorView({ state, parent: document.body });
  // The parser may stop at its time budget on a slow machine; the colours are read from a full parse.
  expect(forceParsing(view, sample.length, 10_000)).toBe(true);
  return view;
}

/** The colour a span ends up with: of its classes, the last rule in the sheet that sets one wins. */
function spanColour(span: Element, classes: ReturnType<typeof classColours>, fallback: string): string {
  let best: { colour?: string; order: number } | undefined;
  for (const name of span.classList) {
    const entry = classes.get(name);
    if (entry?.colour && (!best || entry.order > best.order)) best = entry;
  }
  return best?.colour ?? fallback;
}

describe.each(themes)('editor colours in the %s theme', (theme) => {
  const { background, text } = editorColours[theme];

  it('gives every token colour and the text at least 4.5:1 against the background', () => {
    const colours = [text, ...highlightStyleFor(theme).specs.flatMap((spec) => (spec.color ? [spec.color] : []))];
    const failing = colours.filter((colour) => contrast(colour, background) < 4.5);
    expect(failing.map((c) => `${c} ${contrast(c, background).toFixed(2)}`)).toEqual([]);
  });

  it('colours the Markdown it shows only from that style, marks at 3:1 and the rest at 4.5:1', () => {
    const classes = classColours(highlightStyleFor(theme));
    const spans = [...renderSample(theme).contentDOM.querySelectorAll('.cm-line span')];
    const highlighted = spans.filter((span) => [...span.classList].some((name) => name.startsWith('ͼ')));
    expect(highlighted.length).toBeGreaterThan(20);
    const foreign = highlighted.flatMap((span) => [...span.classList].filter((name) => !classes.has(name)));
    expect(foreign).toEqual([]);
    const markCharacters = /^[#*_`~[\]()<>!>\-:\d.]+$/;
    for (const span of highlighted) {
      const colour = spanColour(span, classes, text);
      const needed = markCharacters.test(span.textContent ?? '') ? 3 : 4.5;
      expect(contrast(colour, background), `"${span.textContent}" in ${colour}`).toBeGreaterThanOrEqual(needed);
    }
    const marks = highlighted.filter((span) => span.textContent === '##' || span.textContent === '**');
    expect(marks.length).toBeGreaterThan(0);
  });
});
