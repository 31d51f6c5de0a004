// U+0009–U+000D, space, no-break space, ogham space, U+2000–U+200A, line and paragraph
// separators, narrow no-break space, medium mathematical space, ideographic space, BOM.
const WHITE_SPACE_RUN = /[\t-\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+/;

export function countWords(text: string): number {
  return text.split(WHITE_SPACE_RUN).filter((piece) => piece !== '').length;
}
