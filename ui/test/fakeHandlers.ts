import { vi } from 'vitest';
import type { KeyboardShortcutHandlers } from '@/commands/handlers';

/** The toolbar's and the keyboard's document actions, each a fresh mock. */
export function fakeHandlers(): KeyboardShortcutHandlers {
  return {
    onNew: vi.fn(),
    onOpen: vi.fn(),
    onSave: vi.fn(),
    onSaveAs: vi.fn(),
    onSaveAll: vi.fn(),
    onSaveWorkspace: vi.fn(),
    onLoadWorkspace: vi.fn(),
    onShowShortcuts: vi.fn(),
    onExportPdf: vi.fn(),
  };
}
