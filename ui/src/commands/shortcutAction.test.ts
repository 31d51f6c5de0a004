import { describe, expect, it } from 'vitest';
import { shortcutFor, type KeyInput, type ShortcutAction, type ShortcutContext } from './shortcutAction';

type Mods = Partial<Omit<KeyInput, 'key'>>;
const ev = (key: string, mods: Mods = {}): KeyInput => ({
  key,
  metaKey: false,
  ctrlKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});
const ctrl = (key: string, mods: Mods = {}) => ev(key, { ctrlKey: true, ...mods });
const cmd = (key: string, mods: Mods = {}) => ev(key, { metaKey: true, ...mods });

const editor: ShortcutContext = { mode: 'editor', tabCount: 3 };
const preview: ShortcutContext = { mode: 'preview', tabCount: 3 };
const inField: ShortcutContext = { ...editor, inField: true };

describe('the key event to action table', () => {
  it.each<[string, KeyInput, ShortcutContext, ShortcutAction | null]>([
    ['Escape in preview', ev('Escape'), preview, 'exitPreview'],
    ['Ctrl+Escape in preview', ctrl('Escape'), preview, 'exitPreview'],
    ['Cmd+Shift+Escape in preview', cmd('Escape', { shiftKey: true }), preview, 'exitPreview'],
    ['Escape in editor mode', ev('Escape'), editor, null],
    ['a plain key', ev('n'), editor, null],
    ['Shift+S without Mod', ev('S', { shiftKey: true }), editor, null],
    ['Ctrl+Shift+P', ctrl('P', { shiftKey: true }), editor, 'toggleMode'],
    ['Cmd+Shift+P in preview', cmd('P', { shiftKey: true }), preview, 'toggleMode'],
    ['Ctrl+Shift+W', ctrl('W', { shiftKey: true }), editor, 'onSaveWorkspace'],
    ['Ctrl+Shift+L', ctrl('L', { shiftKey: true }), editor, 'onLoadWorkspace'],
    ['Ctrl+Shift+E', ctrl('E', { shiftKey: true }), editor, 'onExportPdf'],
    ['Ctrl+Shift+S', ctrl('S', { shiftKey: true }), editor, 'onSaveAs'],
    ['Ctrl+Shift+Alt+S saves as', ctrl('S', { shiftKey: true, altKey: true }), editor, 'onSaveAs'],
    ['Ctrl+Alt+S', ctrl('s', { altKey: true }), editor, 'onSaveAll'],
    ['Cmd+Alt+S', cmd('s', { altKey: true }), editor, 'onSaveAll'],
    ['Ctrl+Shift+H', ctrl('H', { shiftKey: true }), editor, 'toggleFilesPanel'],
    ['Ctrl+N', ctrl('n'), editor, 'onNew'],
    ['Cmd+N', cmd('n'), editor, 'onNew'],
    ['Ctrl+Alt+N creates a tab', ctrl('n', { altKey: true }), editor, 'onNew'],
    ['Ctrl+Shift+N', ctrl('N', { shiftKey: true }), editor, null],
    ['Ctrl+O', ctrl('o'), editor, 'onOpen'],
    ['Ctrl+Shift+O', ctrl('O', { shiftKey: true }), editor, null],
    ['Ctrl+S', ctrl('s'), editor, 'onSave'],
    ['Ctrl+S with Caps Lock', ctrl('S'), editor, 'onSave'],
    ['Ctrl+Shift+/ that yields "?"', ctrl('?', { shiftKey: true }), editor, 'onShowShortcuts'],
    ['Cmd+?', cmd('?'), editor, 'onShowShortcuts'],
    ['Ctrl+/ (no "?")', ctrl('/'), editor, null],
    ['Ctrl+1', ctrl('1'), editor, { tab: 1 }],
    ['Ctrl+2 with three tabs', ctrl('2'), editor, { tab: 2 }],
    ['Cmd+3 with three tabs', cmd('3'), preview, { tab: 3 }],
    ['Ctrl+5 with three tabs', ctrl('5'), editor, null],
    ['Ctrl+9 with nine tabs', ctrl('9'), { mode: 'editor', tabCount: 9 }, { tab: 9 }],
    ['Ctrl+0', ctrl('0'), { mode: 'editor', tabCount: 9 }, null],
    ['Ctrl+Shift+2', ctrl('2', { shiftKey: true }), editor, null],
    ['Ctrl+Alt+2', ctrl('2', { altKey: true }), editor, null],
    ['Ctrl+B (left to the menu and the editor)', ctrl('b'), editor, null],
    ['Ctrl+Z', ctrl('z'), editor, null],
    ['Ctrl+F1', ctrl('F1'), editor, null],
    ['Ctrl+Z in a field', ctrl('z'), inField, 'undoInField'],
    ['Cmd+Z in a field', cmd('z'), inField, 'undoInField'],
    ['Ctrl+Shift+Z in a field', ctrl('Z', { shiftKey: true }), inField, 'redoInField'],
    ['Ctrl+B in a field', ctrl('b'), inField, 'keepInField'],
    ['Ctrl+Shift+B in a field', ctrl('B', { shiftKey: true }), inField, 'keepInField'],
    ['Ctrl+S in a field', ctrl('s'), inField, 'onSave'],
    ['Ctrl+Shift+P in a field', ctrl('P', { shiftKey: true }), inField, 'toggleMode'],
    ['Ctrl+2 in a field', ctrl('2'), inField, { tab: 2 }],
    ['Z without Mod in a field', ev('z'), inField, null],
  ])('%s', (_, event, context, expected) => {
    expect(shortcutFor(event, context)).toEqual(expected);
  });
});
