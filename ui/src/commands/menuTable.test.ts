import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import type { DocumentCommands } from './documentCommands';
import { menuActions } from './menuTable';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

/** The ids of the items that the shell's menu bar builds, read from its menu table. */
function shellMenuIds(): string[] {
  const source = readFileSync(resolve(__dirname, '../../../shell/src/menu/menu.cpp'), 'utf8');
  return [...source.matchAll(/item\("(menu-[a-z-]+)"/g)].map((m) => m[1]);
}

describe('the menu table', () => {
  it('acts on exactly the ids of the shell menu bar', () => {
    const commands = new Proxy({}, { get: () => () => {} }) as DocumentCommands;
    const table = menuActions({
      commands,
      editorRef: { current: null },
      filesPanelRef: { current: null },
      showAbout: () => {},
    });
    const ids = shellMenuIds();
    expect(ids.length).toBeGreaterThan(0);
    expect([...table.keys()].sort()).toEqual([...new Set(ids)].sort());
  });
});
