// Highlighting is the dearest part of rendering a large document, and the preview renders on every
// keystroke while nearly every fenced block stays the same. Results are kept for the blocks of the
// last two renderings (two generations), so memory follows the document, not its edit history.

type Highlighter = (code: string, language: string) => string;

let current = new Map<string, string>();
let previous = new Map<string, string>();

export function highlightCached(code: string, language: string, highlight: Highlighter): string {
  const key = `${language}\u0000${code}`;
  let html = current.get(key);
  if (html === undefined) {
    html = previous.get(key) ?? highlight(code, language);
    current.set(key, html);
  }
  return html;
}

/** Starts a new generation: entries unused since the previous turn are dropped. */
export function turnHighlightGeneration(): void {
  previous = current;
  current = new Map();
}

