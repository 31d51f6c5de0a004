import { describe, expect, it } from 'vitest';
import { KEYS, keysHint, keysLabel, shortcutEntries, withKeys, type KeyCombo } from './keys';

describe('key names', () => {
  it.each<[KeyCombo, string, string, string]>([
    [KEYS.newFile, 'Ctrl+N', 'Cmd+N', '⌘N'],
    [KEYS.saveAll, 'Ctrl+Alt+S', 'Cmd+Option+S', '⌘⌥S'],
    [KEYS.exportPdf, 'Ctrl+Shift+E', 'Cmd+Shift+E', '⌘⇧E'],
    [KEYS.redo, 'Ctrl+Shift+Z', 'Cmd+Shift+Z', '⌘⇧Z'],
    [KEYS.inlineCode, 'Ctrl+`', 'Cmd+`', '⌘`'],
    [KEYS.switchTab, 'Ctrl+1\u20139', 'Cmd+1\u20139', '⌘1\u20139'],
    [KEYS.exitPreview, 'Escape', 'Escape', 'Escape'],
  ])('%o reads %s elsewhere, %s and %s on a Mac', (combo, other, macLabel, macHint) => {
    expect(keysLabel(combo, false)).toBe(other);
    expect(keysHint(combo, false)).toBe(other);
    expect(keysLabel(combo, true)).toBe(macLabel);
    expect(keysHint(combo, true)).toBe(macHint);
  });

  it('writes a control title with its hint', () => {
    expect(withKeys('Bold', KEYS.bold, false)).toBe('Bold (Ctrl+B)');
    expect(withKeys('Save All', KEYS.saveAll, true)).toBe('Save All (⌘⌥S)');
  });

  it('lists the nineteen shortcuts in order, with the platform names', () => {
    const rows = shortcutEntries(false);
    expect(rows).toHaveLength(19);
    expect(rows[0]).toEqual({ action: 'New file', keys: 'Ctrl+N' });
    expect(rows.map((r) => r.keys).filter((k) => k === 'Ctrl+B')).toHaveLength(2);
    expect(rows[17]).toEqual({ action: 'Switch to tab N', keys: 'Ctrl+1\u20139' });
    expect(rows[18]).toEqual({ action: 'Keyboard shortcuts', keys: 'Ctrl+?' });
    expect(shortcutEntries(true)[4]).toEqual({ action: 'Save All', keys: 'Cmd+Option+S' });
  });
});
