import { commonPrefixLength, commonSuffixLength } from './textDiff';

// White space: U+0009–U+000D, space, no-break space, ogham space, U+2000–U+200A, line and
// paragraph separators, narrow no-break space, medium mathematical space, ideographic space, BOM.
function isWhiteSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0xa0) return false;
  if (code === 0xa0 || code === 0x1680 || code === 0x3000 || code === 0xfeff) return true;
  if (code < 0x2000 || code > 0x205f) return false;
  return code <= 0x200a || code === 0x2028 || code === 0x2029 || code === 0x202f || code === 0x205f;
}

/** The number of runs of non-white-space characters: one pass over the character codes. */
export function countWords(text: string): number {
  return wordStarts(text, 0, text.length);
}

/** How many words begin at an index in [from, to). */
function wordStarts(text: string, from: number, to: number): number {
  let words = 0;
  let inWord = from > 0 && !isWhiteSpace(text.charCodeAt(from - 1));
  for (let i = from; i < to; i++) {
    if (isWhiteSpace(text.charCodeAt(i))) {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      words++;
    }
  }
  return words;
}

/**
 * `countWords` for a text that changes a little at a time: only the stretch between the part
 * shared with the previous text's start and the part shared with its end is counted again (a
 * full pass over a large text costs milliseconds on every keystroke).
 */
export function createWordCounter(): (text: string) => number {
  let last = '';
  let lastCount = 0;
  return (text) => {
    if (text === last) return lastCount;
    const prefix = commonPrefixLength(last, text);
    const suffix = commonSuffixLength(last, text, prefix);
    // The first word start of the shared end depends on the character before it.
    const oldEnd = Math.min(last.length, last.length - suffix + 1);
    const newEnd = Math.min(text.length, text.length - suffix + 1);
    lastCount = lastCount - wordStarts(last, prefix, oldEnd) + wordStarts(text, prefix, newEnd);
    last = text;
    return lastCount;
  };
}
