import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { KeyboardShortcutHandlers } from '@/commands/handlers';
import { ShortcutsModal } from '@/components/dialogs/ShortcutsModal';
import { useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { useKeyboardShortcuts } from './useKeyboardShortcuts';
import { fakeHandlers } from '../../test/fakeHandlers';

vi.mock('@/platform', () => ({ opener: { openUrl: vi.fn() } }));

const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();

/** Presses a key on the document; true when the page prevented its default. */
function press(key: string, mods: KeyboardEventInit = {}): boolean {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  act(() => void document.dispatchEvent(event));
  return event.defaultPrevented;
}

function threeTabs(): string[] {
  act(() => {
    for (const name of ['a', 'b', 'c']) editor().addTab({ filePath: `/d/${name}.md` });
  });
  return editor().tabs.map((t) => t.id);
}

beforeEach(() => resetStores());

describe('useKeyboardShortcuts', () => {
  it('runs the handler of each combination and prevents the default', () => {
    const handlers = fakeHandlers();
    renderHook(() => useKeyboardShortcuts(handlers));
    const cases: [string, KeyboardEventInit, keyof KeyboardShortcutHandlers][] = [
      ['n', { ctrlKey: true }, 'onNew'],
      ['o', { metaKey: true }, 'onOpen'],
      ['s', { ctrlKey: true }, 'onSave'],
      ['S', { ctrlKey: true, shiftKey: true }, 'onSaveAs'],
      ['s', { ctrlKey: true, altKey: true }, 'onSaveAll'],
      ['W', { ctrlKey: true, shiftKey: true }, 'onSaveWorkspace'],
      ['L', { ctrlKey: true, shiftKey: true }, 'onLoadWorkspace'],
      ['E', { ctrlKey: true, shiftKey: true }, 'onExportPdf'],
      ['?', { ctrlKey: true, shiftKey: true }, 'onShowShortcuts'],
    ];
    for (const [key, mods, name] of cases) {
      expect(press(key, mods), name).toBe(true);
      expect(handlers[name], name).toHaveBeenCalledTimes(1);
    }
  });

  it('switches tabs by position and leaves a missing position alone', () => {
    renderHook(() => useKeyboardShortcuts(fakeHandlers()));
    const ids = threeTabs();
    expect(press('2', { ctrlKey: true })).toBe(true);
    expect(editor().activeTabId).toBe(ids[1]);
    expect(press('5', { ctrlKey: true })).toBe(false);
    expect(press('0', { ctrlKey: true })).toBe(false);
    expect(editor().activeTabId).toBe(ids[1]);
  });

  it('follows the strip order after a reorder', () => {
    renderHook(() => useKeyboardShortcuts(fakeHandlers()));
    const [a, b, c] = threeTabs();
    act(() => editor().reorderTabs([c, a, b]));
    press('1', { metaKey: true });
    expect(editor().activeTabId).toBe(c);
  });

  it('toggles the preview and the files panel; Escape leaves preview only', () => {
    renderHook(() => useKeyboardShortcuts(fakeHandlers()));
    expect(press('Escape')).toBe(false);
    expect(editor().mode).toBe('editor');
    press('P', { ctrlKey: true, shiftKey: true });
    expect(editor().mode).toBe('preview');
    expect(press('Escape', { ctrlKey: true })).toBe(true);
    expect(editor().mode).toBe('editor');
    const visible = workspace().filesPanelVisible;
    press('H', { ctrlKey: true, shiftKey: true });
    expect(workspace().filesPanelVisible).toBe(!visible);
    press('H', { ctrlKey: true, shiftKey: true });
    expect(workspace().filesPanelVisible).toBe(visible);
  });

  it('leaves other Mod combinations alone', () => {
    const handlers = fakeHandlers();
    renderHook(() => useKeyboardShortcuts(handlers));
    expect(press('b', { ctrlKey: true })).toBe(false);
    expect(press('N', { ctrlKey: true, shiftKey: true })).toBe(false);
    expect(Object.values(handlers).every((fn) => vi.mocked(fn).mock.calls.length === 0)).toBe(true);
  });

  it('keeps exactly one document listener, replaced when its inputs change, gone on unmount', () => {
    const added = vi.spyOn(document, 'addEventListener');
    const removed = vi.spyOn(document, 'removeEventListener');
    const keydowns = (spy: typeof added) => spy.mock.calls.filter(([type]) => type === 'keydown').length;
    const first = fakeHandlers();
    const { rerender, unmount } = renderHook(({ h }) => useKeyboardShortcuts(h), { initialProps: { h: first } });
    expect(keydowns(added)).toBe(1);

    act(() => editor().toggleMode());
    act(() => void editor().addTab({ filePath: '/d/x.md' })); // fills the untitled tab: same count
    act(() => void editor().addTab({ filePath: '/d/y.md' }));
    const second = fakeHandlers();
    rerender({ h: second });
    expect(keydowns(added)).toBe(4);
    expect(keydowns(added) - keydowns(removed)).toBe(1);

    press('n', { ctrlKey: true });
    expect(first.onNew).not.toHaveBeenCalled();
    expect(second.onNew).toHaveBeenCalledTimes(1);

    unmount();
    expect(keydowns(added) - keydowns(removed)).toBe(0);
  });

  it('Escape in preview with a dialog open closes the dialog and leaves preview', () => {
    function Frame() {
      const [open, setOpen] = useState(true);
      useKeyboardShortcuts(fakeHandlers());
      return open ? <ShortcutsModal onClose={() => setOpen(false)} /> : null;
    }
    act(() => editor().setMode('preview'));
    render(<Frame />);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(editor().mode).toBe('editor');
  });

  it('acts while a dialog is open: Mod+N adds a tab behind it', () => {
    const handlers = { ...fakeHandlers(), onNew: () => void editor().addTab({ filePath: '/d/new.md' }) };
    renderHook(() => useKeyboardShortcuts(handlers));
    render(<ShortcutsModal onClose={() => {}} />);
    press('n', { ctrlKey: true });
    expect(editor().tabs.map((t) => t.filePath)).toEqual(['/d/new.md']);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });
});
