import type { MarkdownIt } from 'markdown-it';
import { lineStartsOf, parseText, parseWhole } from './incrementalParse';
import type { BlockRenderer, ParsedBlock, ParsedDocument } from './incrementalParse';

// Parsing a large document whole holds the page for a second. The same parse can be made a run
// of lines at a time: a run is parsed as if it were the whole text, and its blocks are kept but
// for the last two, which the cut may have shortened (a fence, list or table running on past
// it). No block rule reads further than one line past the start of the block after it, so the
// kept blocks are those of the whole parse, and the next run starts where the first dropped
// block starts. Link reference definitions belong to the whole document: one makes it a single
// whole parse.

/** A parse of one text that is done in steps; `result` is what `parseWhole` gives. */
export interface SlicedParse {
  readonly text: string;
  readonly done: boolean;
  /** Parses the next run of lines; does nothing once done. */
  step(): void;
  /** Finishes the remaining runs at once and returns the document. */
  finish(): ParsedDocument;
}

/** Lines read by one step. */
export const SLICE_LINES = 1500;

const referenceLike = /^ {0,3}\[[^\]\n]*\]:/m;

export function startSlicedParse(
  md: MarkdownIt,
  text: string,
  render: BlockRenderer,
  sliceLines = SLICE_LINES,
): SlicedParse {
  const lineStarts = lineStartsOf(text);
  const blocks: ParsedBlock[] = [];
  let fromLine = 0;
  const whole = referenceLike.test(text);
  let result: ParsedDocument | null = null;

  function step(): void {
    if (result) return;
    if (whole) {
      result = parseWhole(md, text, render);
      return;
    }
    for (let lines = sliceLines; ; lines *= 2) {
      const untilLine = fromLine + lines;
      const toEnd = untilLine >= lineStarts.length;
      const end = toEnd ? text.length : lineStarts[untilLine];
      const parsed = parseText(md, text.slice(lineStarts[fromLine], end), fromLine, render);
      if (parsed.hasReferences) {
        result = parseWhole(md, text, render);
        return;
      }
      if (toEnd) {
        blocks.push(...parsed.blocks);
        result = { text, lineStarts, blocks, hasReferences: false };
        return;
      }
      if (parsed.blocks.length > 2) {
        blocks.push(...parsed.blocks.slice(0, -2));
        fromLine = parsed.blocks[parsed.blocks.length - 2].start;
        return;
      }
    }
  }

  return {
    text,
    get done() {
      return result !== null;
    },
    step,
    finish() {
      while (!result) step();
      return result;
    },
  };
}
