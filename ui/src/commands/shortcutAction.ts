// Which action a key event on the document asks for. The first rule that matches wins; an event
// that matches none is left to the web view (its default is not prevented).
import type { Mode } from '@/types';
import type { KeyboardShortcutHandlers } from './handlers';

export type ShortcutAction =
  | keyof KeyboardShortcutHandlers
  | 'exitPreview'
  | 'toggleMode'
  | 'toggleFilesPanel'
  | 'undoInField'
  | 'redoInField'
  | 'keepInField'
  | { tab: number };

/** The parts of a keydown event the rules read. */
export type KeyInput = Pick<KeyboardEvent, 'key' | 'metaKey' | 'ctrlKey' | 'shiftKey' | 'altKey'>;

export interface ShortcutContext {
  mode: Mode;
  tabCount: number;
  /** A text field of the page other than the editor has the focus. */
  inField?: boolean;
}

type Rule = [test: (key: string, shift: boolean, alt: boolean) => boolean, action: ShortcutAction];

// Alt is deliberately not read where a rule does not name it: Mod+Alt+N still creates a tab.
const MOD_RULES: Rule[] = [
  [(k, shift) => shift && k === 'p', 'toggleMode'],
  [(k, shift) => shift && k === 'w', 'onSaveWorkspace'],
  [(k, shift) => shift && k === 'l', 'onLoadWorkspace'],
  [(k, shift) => shift && k === 'e', 'onExportPdf'],
  [(k, shift) => shift && k === 's', 'onSaveAs'],
  [(k, _shift, alt) => alt && k === 's', 'onSaveAll'],
  [(k, shift) => shift && k === 'h', 'toggleFilesPanel'],
  [(k, shift) => !shift && k === 'n', 'onNew'],
  [(k, shift) => !shift && k === 'o', 'onOpen'],
  [(k, shift, alt) => !shift && !alt && k === 's', 'onSave'],
];

// Keys a text field answers itself: its own undo and redo, and nothing for Bold (which would
// otherwise reach the menu's files-panel toggle). The other shortcuts work in a field too.
const FIELD_RULES: Rule[] = [
  [(k, shift) => !shift && k === 'z', 'undoInField'],
  [(k, shift) => shift && k === 'z', 'redoInField'],
  [(k) => k === 'b', 'keepInField'],
];

/** The tab position 1 to 9 that a digit key names, or null. */
function tabPosition(key: string): number | null {
  return /^[1-9]$/.test(key) ? Number(key) : null;
}

export function shortcutFor(event: KeyInput, context: ShortcutContext): ShortcutAction | null {
  if (event.key === 'Escape' && context.mode === 'preview') return 'exitPreview';
  if (!event.metaKey && !event.ctrlKey) return null;
  const key = event.key.toLowerCase();
  const { shiftKey: shift, altKey: alt } = event;
  const rules = context.inField ? [...FIELD_RULES, ...MOD_RULES] : MOD_RULES;
  const rule = rules.find(([test]) => test(key, shift, alt));
  if (rule) return rule[1];
  if (event.key === '?') return 'onShowShortcuts';
  const position = shift || alt ? null : tabPosition(event.key);
  return position !== null && position <= context.tabCount ? { tab: position } : null;
}
