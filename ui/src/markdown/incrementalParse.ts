import type { Env, MarkdownIt, Token } from 'markdown-it';
import { commonPrefixLength, commonSuffixLength } from '@/lib/textDiff';

// An edit changes a few lines of a large document, yet parsing it whole costs tens of
// milliseconds per keystroke. The block parser reads a document top-level block by top-level
// block, and the blocks from a given line on depend only on the lines from there on; no block
// rule reads further than one line past the start of the block after it. So only the lines from
// a block boundary well before the edit to one well after it are parsed again, and the parse is
// taken as resynchronised once it reaches, at a line after the edit, a boundary of the previous
// parse: from there on the text and therefore the blocks are the same. Link reference
// definitions belong to the whole document, so a document holding any is always parsed whole.

export interface ParsedBlock {
  /** First line of the block. */
  start: number;
  /** The block's rendering; its tokens are not kept. */
  html: string;
}

export type BlockRenderer = (tokens: Token[]) => string;

export interface ParsedDocument {
  text: string;
  lineStarts: number[];
  blocks: ParsedBlock[];
  hasReferences: boolean;
}

/** Lines of the block before the one that must be re-read, kept as a safety margin. */
const MARGIN_LINES = 3;

/** The text as markdown-it sees it after its normalisation step, which is then a no-op. */
export function normalizeSource(text: string): string {
  // A plain search is much cheaper than a replacement pass over a large text that needs none.
  const lineEnds = text.includes('\r') ? text.replace(/\r\n?/g, '\n') : text;
  return lineEnds.includes('\0') ? lineEnds.replace(/\0/g, '\uFFFD') : lineEnds;
}

/** Appends the start of the line after each line feed at an index in [from, to). */
function pushLineStarts(text: string, from: number, to: number, starts: number[]): void {
  for (let i = text.indexOf('\n', from); i !== -1 && i < to; i = text.indexOf('\n', i + 1)) starts.push(i + 1);
}

/** Where each line begins; a line feed that ends the text starts no line. */
export function lineStartsOf(text: string): number[] {
  const starts = [0];
  pushLineStarts(text, 0, text.length - 1, starts);
  return starts;
}

/** Index of the first entry of the ascending `values` that is at least `value`. */
function firstAtLeast(values: number[], value: number): number {
  let low = 0;
  let high = values.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (values[mid] < value) low = mid + 1;
    else high = mid;
  }
  return low;
}

/**
 * The line starts of `text`, which equals the old text but for the characters between its first
 * `prefix` and its last `suffix`: the old starts are reused outside that stretch.
 */
function updatedLineStarts(old: ParsedDocument, text: string, prefix: number, suffix: number): number[] {
  const delta = text.length - old.text.length;
  // Line feeds before prefix - 1 stand where they stood; from there to the common tail, search.
  const starts = [0, ...old.lineStarts.slice(1, firstAtLeast(old.lineStarts, prefix))];
  pushLineStarts(text, Math.max(prefix - 1, 0), text.length - suffix, starts);
  const tail = old.lineStarts.slice(firstAtLeast(old.lineStarts, old.text.length - suffix + 1));
  for (const start of tail) starts.push(start + delta);
  while (starts.length > 1 && starts[starts.length - 1] >= text.length) starts.pop();
  return starts;
}

function splitTopLevel(tokens: Token[], firstLine: number, render: BlockRenderer): ParsedBlock[] {
  const blocks: ParsedBlock[] = [];
  let from = 0;
  for (let i = 0; i < tokens.length; i++) {
    if (tokens[i].level === 0 && tokens[i].nesting !== 1) {
      const block = tokens.slice(from, i + 1);
      blocks.push({ start: (block[0].map?.[0] ?? 0) + firstLine, html: render(block) });
      from = i + 1;
    }
  }
  return blocks;
}

/** The blocks of `text`, a run of whole lines whose first is line `firstLine` of the document. */
export function parseText(md: MarkdownIt, text: string, firstLine: number, render: BlockRenderer) {
  const env: Env = {};
  const tokens = md.parse(text, env);
  const references = (env as { references?: object }).references ?? {};
  return { blocks: splitTopLevel(tokens, firstLine, render), hasReferences: Object.keys(references).length > 0 };
}

export function parseWhole(md: MarkdownIt, text: string, render: BlockRenderer): ParsedDocument {
  return { text, lineStarts: lineStartsOf(text), ...parseText(md, text, 0, render) };
}

/** Index of the line holding character `offset`. */
function lineOf(lineStarts: number[], offset: number): number {
  let low = 0;
  let high = lineStarts.length - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (lineStarts[mid] <= offset) low = mid;
    else high = mid - 1;
  }
  return low;
}

/** Index of the first line that starts after `offset`; the line count when none does. */
function firstLineAfter(lineStarts: number[], offset: number): number {
  const line = lineOf(lineStarts, offset);
  return lineStarts[line] > offset ? line : line + 1;
}

/** How many times the re-read region grows past a boundary that did not line up. */
const MAX_EXTENSIONS = 2;

/**
 * The blocks of `text`, reusing those of `previous` that the change cannot have touched.
 * `previous` must have been rendered by the same `render`.
 */
export function parseIncrementally(
  md: MarkdownIt,
  previous: ParsedDocument | null,
  text: string,
  render: BlockRenderer,
): ParsedDocument {
  if (!previous || previous.hasReferences) return parseWhole(md, text, render);
  if (previous.text === text) return previous;
  const old = previous;
  const prefix = commonPrefixLength(old.text, text);
  const suffix = commonSuffixLength(old.text, text, prefix);
  const lineStarts = updatedLineStarts(old, text, prefix, suffix);
  const lineDelta = lineStarts.length - old.lineStarts.length;
  const firstChanged = lineOf(lineStarts, prefix);
  // Lines of the old text from here on stand unchanged in the new one, `lineDelta` lines later.
  const firstSame = firstLineAfter(old.lineStarts, old.text.length - suffix);

  // Blocks before `restart` read no line past its start + 1, so they are untouched.
  let restart = -1;
  while (restart + 1 < old.blocks.length && old.blocks[restart + 1].start + MARGIN_LINES <= firstChanged) restart++;
  const fromLine = restart <= 0 ? 0 : old.blocks[restart].start;
  const kept = restart <= 0 ? [] : old.blocks.slice(0, restart);
  const finish = (blocks: ParsedBlock[]): ParsedDocument => ({ text, lineStarts, blocks: [...kept, ...blocks], hasReferences: false });

  let resume = old.blocks.findIndex((block) => block.start >= firstSame);
  for (let attempt = 0; ; attempt++) {
    // Read up to two old blocks past the one where the parses should meet.
    const toEnd = resume === -1 || resume + 2 >= old.blocks.length || attempt > MAX_EXTENSIONS;
    const untilLine = toEnd ? lineStarts.length : old.blocks[resume + 2].start + lineDelta;
    const sliceEnd = toEnd ? text.length : lineStarts[untilLine];
    const parsed = parseText(md, text.slice(lineStarts[fromLine], sliceEnd), fromLine, render);
    if (parsed.hasReferences) return parseWhole(md, text, render);
    if (toEnd) return finish(parsed.blocks);
    const meet = old.blocks[resume].start + lineDelta;
    const at = parsed.blocks.findIndex((block) => block.start === meet);
    if (at !== -1 && parsed.blocks.length - at === 2 && parsed.blocks[at + 1].start === old.blocks[resume + 1].start + lineDelta) {
      const reused = old.blocks.slice(resume).map((block) => ({ start: block.start + lineDelta, html: block.html }));
      return finish([...parsed.blocks.slice(0, at), ...reused]);
    }
    // The edit reaches further (a fence opened, a list that now runs on): read on.
    resume += Math.max(2, resume - restart);
  }
}
