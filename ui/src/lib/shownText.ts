// Texts from outside (a path, a name, an error) as a message shows them: a dialog does not break
// a long word, so a text past a few hundred characters would leave the screen.

/** How much of a name a message shows. */
export const SHOWN_NAME_CHARS = 120;

const ELLIPSIS = '\u2026';
const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/**
 * The text cut to at most `max` characters, the middle given up for an ellipsis, never splitting
 * a character of two UTF-16 units.
 */
export function shortened(text: string, max: number): string {
  if (text.length <= max) return text;
  let head = Math.ceil((max - 1) / 2);
  let tail = text.length - (max - 1 - head);
  if (isHighSurrogate(text.charCodeAt(head - 1))) head--;
  if (isLowSurrogate(text.charCodeAt(tail))) tail++;
  return text.slice(0, head) + ELLIPSIS + text.slice(tail);
}
