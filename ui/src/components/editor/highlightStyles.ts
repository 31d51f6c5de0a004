import { defaultHighlightStyle, HighlightStyle, syntaxHighlighting, type TagStyle } from '@codemirror/language';
import type { Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { color as oneDarkColour, oneDarkHighlightStyle, oneDarkTheme } from '@codemirror/theme-one-dark';
import type { Theme } from '@/types';

// The library's two highlight styles, with the few colours that read too faintly on their
// background (below 4.5:1) replaced by the nearest shade that does not. Each theme applies exactly
// one style: the light style's dark colours mixed into the dark theme made link addresses and the
// Markdown marks nearly invisible there.

/** Library colour → its replacement, per theme. */
const lightReplacements: Record<string, string> = {
  '#e40': '#c43c00',
  '#f00': '#d00',
};

const darkReplacements: Record<string, string> = {
  [oneDarkColour.coral]: '#e5737c',
  [oneDarkColour.stone]: '#8f99aa',
};

function withReplacedColours(specs: readonly TagStyle[], replacements: Record<string, string>): TagStyle[] {
  return specs.map((spec) => {
    const colour = typeof spec.color === 'string' ? replacements[spec.color] : undefined;
    return colour ? { ...spec, color: colour } : spec;
  });
}

export const lightHighlightStyle = HighlightStyle.define(
  withReplacedColours(defaultHighlightStyle.specs, lightReplacements),
);

export const darkHighlightStyle = HighlightStyle.define(
  withReplacedColours(oneDarkHighlightStyle.specs, darkReplacements),
);

/** The highlight style each theme uses. */
export const highlightStyleFor = (theme: Theme): HighlightStyle =>
  theme === 'dark' ? darkHighlightStyle : lightHighlightStyle;

/** The dark editor's own background and text colour, which its highlight colours are chosen for. */
export const darkEditorColours = { background: oneDarkColour.background, text: oneDarkColour.ivory };

// The light editor takes its background and text from the page's colour tokens.
const lightEditorTheme = EditorView.baseTheme({
  '&': { backgroundColor: 'var(--color-editor-bg)', color: 'var(--color-text)' },
});

/** The colour extensions of a theme: the editor's look and its one highlight style. */
export function themeColours(theme: Theme): Extension[] {
  const look = theme === 'dark' ? oneDarkTheme : lightEditorTheme;
  return [look, syntaxHighlighting(highlightStyleFor(theme))];
}
