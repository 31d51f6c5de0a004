import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { json } from '@codemirror/lang-json';
import { markdown } from '@codemirror/lang-markdown';
import { bracketMatching } from '@codemirror/language';
import { search, searchKeymap } from '@codemirror/search';
import { Compartment, type Extension } from '@codemirror/state';
import { EditorView, keymap, lineNumbers, type KeyBinding, type ViewUpdate } from '@codemirror/view';
// From the bridge module itself: the editor is mounted under tests' stand-ins for the platform.
import { styleNonce } from '@/platform/bridge';
import type { Theme } from '@/types';
import { formatBold, formatInlineCode, formatItalic } from './formatting';
import { themeColours } from './highlightStyles';

export interface EditorSettings {
  isJson: boolean;
  theme: Theme;
  fontSize: number;
  wordWrap: boolean;
  lineNumbers: boolean;
}

export interface EditorReports {
  onUpdate: (update: ViewUpdate) => void;
  onScroll: (view: EditorView) => void;
}

export const languageFor = (isJson: boolean): Extension => (isJson ? json() : markdown());

const formattingKeymap: readonly KeyBinding[] = [
  { key: 'Mod-b', run: formatBold },
  { key: 'Mod-i', run: formatItalic },
  { key: 'Mod-`', run: formatInlineCode },
];

const tabIndentKeymap = keymap.of([
  {
    key: 'Tab',
    run: (view) => {
      view.dispatch(view.state.replaceSelection('  '), { scrollIntoView: true, userEvent: 'input' });
      return true;
    },
  },
]);

// Each baseTheme call mounts a new style module for the page's lifetime, and the view is rebuilt on
// every tab switch: build each variant once.
const layoutThemes = new Map<number, Extension>();

function layoutTheme(fontSize: number): Extension {
  let theme = layoutThemes.get(fontSize);
  if (!theme) {
    theme = EditorView.baseTheme({
      '&': { height: '100%', fontSize: `${fontSize}px` },
      '&.cm-focused': { outline: 'none' },
      // The library sets its own font on the scroller, so ours goes there too.
      '.cm-scroller': {
        overflow: 'auto',
        fontFamily: "'JetBrains Mono', 'Fira Code', monospace",
        lineHeight: '1.7',
      },
      '.cm-content': { padding: '8px 2ch' },
      '.cm-gutters': { fontSize: '0.75em' },
    });
    layoutThemes.set(fontSize, theme);
  }
  return theme;
}

/**
 * The editor's extensions, in a fixed order. The language sits in `language` so that a new path
 * can switch it without a rebuild.
 */
export function editorExtensions(
  settings: EditorSettings,
  reports: EditorReports,
  language: Compartment,
): Extension[] {
  const extensions: Extension[] = [
    history(),
    language.of(languageFor(settings.isJson)),
    bracketMatching(),
    search(),
    keymap.of([...formattingKeymap, ...defaultKeymap, ...historyKeymap, ...searchKeymap]),
    tabIndentKeymap,
    EditorView.updateListener.of(reports.onUpdate),
    EditorView.domEventHandlers({
      scroll: (_event, view) => {
        reports.onScroll(view);
        return false;
      },
    }),
    layoutTheme(settings.fontSize),
    ...themeColours(settings.theme),
  ];
  // The editor's styles go into a style element, which the content policy admits only with
  // the shell's nonce.
  const nonce = styleNonce();
  if (nonce) extensions.push(EditorView.cspNonce.of(nonce));
  if (settings.lineNumbers) extensions.push(lineNumbers());
  if (settings.wordWrap) extensions.push(EditorView.lineWrapping);
  return extensions;
}
