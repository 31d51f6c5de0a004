import { describe, expect, it } from 'vitest';
import type { Mode } from '@/types';
import { canFormat, canSave } from './availability';

describe('what the controls can act on', () => {
  it.each<[Mode, string | null, boolean, boolean, boolean]>([
    // mode, path, dirty → can format, can save
    ['editor', null, false, true, true],
    ['editor', '/a.md', false, true, false],
    ['editor', '/a.md', true, true, true],
    ['editor', '/c.JSON', false, false, false],
    ['editor', '/c.json', true, false, true],
    ['preview', null, false, false, true],
    ['preview', '/a.md', true, false, true],
  ])('%s with %s (dirty %s): format %s, save %s', (mode, filePath, isDirty, format, save) => {
    const state = { mode, tab: { filePath, isDirty } };
    expect(canFormat(state)).toBe(format);
    expect(canSave(state)).toBe(save);
  });
});
