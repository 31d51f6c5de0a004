// The key combinations of the page's actions, written once: the toolbar's tooltips and the
// shortcut list both name them from here, in the words of the platform.

/** A key combination; `mod` is Command on a Mac and Control elsewhere. */
export interface KeyCombo {
  mod?: boolean;
  shift?: boolean;
  alt?: boolean;
  key: string;
}

function detectMac(): boolean {
  return typeof navigator !== 'undefined' && navigator.platform.toLowerCase().startsWith('mac');
}

export const IS_MAC = detectMac();
export const MOD_LABEL = IS_MAC ? 'Cmd' : 'Ctrl';
export const ALT_LABEL = IS_MAC ? 'Option' : 'Alt';

const mod = (key: string, extra: Omit<KeyCombo, 'key' | 'mod'> = {}): KeyCombo => ({ mod: true, key, ...extra });

export const KEYS = {
  newFile: mod('N'),
  openFile: mod('O'),
  save: mod('S'),
  saveAs: mod('S', { shift: true }),
  saveAll: mod('S', { alt: true }),
  exportPdf: mod('E', { shift: true }),
  saveWorkspace: mod('W', { shift: true }),
  loadWorkspace: mod('L', { shift: true }),
  togglePreview: mod('P', { shift: true }),
  exitPreview: { key: 'Escape' },
  toggleFilesPanelMenu: mod('B'),
  toggleFilesPanel: mod('H', { shift: true }),
  undo: mod('Z'),
  redo: mod('Z', { shift: true }),
  bold: mod('B'),
  italic: mod('I'),
  inlineCode: mod('`'),
  find: mod('F'),
  switchTab: mod('1\u20139'),
  shortcuts: mod('?'),
} satisfies Record<string, KeyCombo>;

/** "Ctrl+Shift+E" (or "Cmd+Shift+E" on a Mac): the names joined with "+". */
export function keysLabel(combo: KeyCombo, mac = IS_MAC): string {
  const names = [
    combo.mod && (mac ? 'Cmd' : 'Ctrl'),
    combo.shift && 'Shift',
    combo.alt && (mac ? 'Option' : 'Alt'),
    combo.key,
  ];
  return names.filter(Boolean).join('+');
}

/** A tooltip's key hint: the Mac's symbols ("⌘⇧E") on a Mac, the written names elsewhere. */
export function keysHint(combo: KeyCombo, mac = IS_MAC): string {
  if (!mac) return keysLabel(combo, mac);
  return `${combo.mod ? '⌘' : ''}${combo.shift ? '⇧' : ''}${combo.alt ? '⌥' : ''}${combo.key}`;
}

/** A control's title with its key hint: "Bold (Ctrl+B)". */
export const withKeys = (title: string, combo: KeyCombo, mac = IS_MAC) => `${title} (${keysHint(combo, mac)})`;

export interface ShortcutEntry {
  action: string;
  keys: string;
}

/** The rows of the shortcut list, in order. */
export function shortcutEntries(mac = IS_MAC): ShortcutEntry[] {
  const rows: [string, KeyCombo][] = [
    ['New file', KEYS.newFile],
    ['Open file', KEYS.openFile],
    ['Save', KEYS.save],
    ['Save As', KEYS.saveAs],
    ['Save All', KEYS.saveAll],
    ['Export to PDF', KEYS.exportPdf],
    ['Save Workspace', KEYS.saveWorkspace],
    ['Load Workspace', KEYS.loadWorkspace],
    ['Toggle Preview', KEYS.togglePreview],
    ['Exit Preview mode', KEYS.exitPreview],
    ['Toggle Files Panel', KEYS.toggleFilesPanelMenu],
    ['Undo', KEYS.undo],
    ['Redo', KEYS.redo],
    ['Bold (editor focus)', KEYS.bold],
    ['Italic (editor focus)', KEYS.italic],
    ['Inline code (editor focus)', KEYS.inlineCode],
    ['Find', KEYS.find],
    ['Switch to tab N', KEYS.switchTab],
    ['Keyboard shortcuts', KEYS.shortcuts],
  ];
  return rows.map(([action, combo]) => ({ action, keys: keysLabel(combo, mac) }));
}

export const SHORTCUTS: ShortcutEntry[] = shortcutEntries();
