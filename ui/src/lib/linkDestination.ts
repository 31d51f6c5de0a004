// How an address the user typed is written as the destination of a Markdown link or image.

const ASCII_PUNCTUATION = /[!-/:-@[-`{-~]/;

/**
 * Whether Markdown reads `url` whole, and unchanged, as a bare destination: no spaces or control
 * characters, parentheses that pair up, no backslash that would escape the character after it,
 * and no "<" at the start (that opens the other form).
 */
function readsBare(url: string): boolean {
  if (url.startsWith('<')) return false;
  let depth = 0;
  for (let i = 0; i < url.length; i++) {
    const code = url.charCodeAt(i);
    if (code <= 0x20 || code === 0x7f) return false;
    if (url[i] === '\\' && ASCII_PUNCTUATION.test(url[i + 1] ?? '')) return false;
    if (url[i] === '(') depth++;
    if (url[i] === ')' && --depth < 0) return false;
  }
  return depth === 0;
}

/**
 * The destination to write for `url`: the address as typed when Markdown reads it so, otherwise
 * the address between "<" and ">" with its backslashes and angle brackets escaped.
 */
export function linkDestination(url: string): string {
  return readsBare(url) ? url : `<${url.replace(/[\\<>]/g, '\\$&')}>`;
}
