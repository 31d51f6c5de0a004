// The frame's wiring of the keyboard: the shortcut listener and the Help dialogs it opens.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emit, listenerCount, resetPlatform } from '../test/fakePlatform';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { resetStores } from '@/stores/resetStores';
import App from './App';

vi.mock('@/platform', () => import('../test/fakePlatform'));

const editor = () => useEditorStore.getState();
const key = (k: string, mods: object = {}) => fireEvent.keyDown(document, { key: k, ...mods });

beforeEach(() => {
  resetPlatform();
  resetStores();
  vi.stubGlobal('fetch', vi.fn(() => Promise.reject(new TypeError('offline'))));
});
afterEach(() => vi.unstubAllGlobals());

describe('App keyboard wiring', () => {
  it('opens the shortcut list on Ctrl+? and closes it on Escape', () => {
    render(<App />);
    key('?', { ctrlKey: true, shiftKey: true });
    expect(screen.getByRole('dialog', { name: 'Keyboard Shortcuts' })).toBeInTheDocument();
    key('?', { ctrlKey: true, shiftKey: true });
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    key('Escape');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('opens the About dialog from the menu', async () => {
    render(<App />);
    await vi.waitFor(() => expect(listenerCount('menu-event')).toBe(1));
    act(() => emit('menu-event', 'menu-about'));
    await screen.findByRole('dialog', { name: 'About Penwick' });
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('switches tabs with Ctrl+digit and creates one with Ctrl+N', () => {
    render(<App />);
    act(() => editor().setContent('text'));
    key('n', { ctrlKey: true });
    expect(editor().tabs).toHaveLength(2);
    key('1', { ctrlKey: true });
    expect(editor().activeTabId).toBe(editor().tabs[0].id);
  });

  it('leaves the preview as it is when Escape closes the files panel menu, and leaves it on the next Escape', () => {
    useWorkspaceStore.getState().addFileAtRoot('/d/a.md');
    render(<App />);
    act(() => editor().setMode('preview'));
    const row = screen.getByTitle('/d/a.md');
    fireEvent.contextMenu(row, { clientX: 40, clientY: 70 });
    expect(screen.getByTestId('context-menu')).toBeInTheDocument();
    // Keys go to the focused element, as in the web view (here the page's body).
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(screen.queryByTestId('context-menu')).toBeNull();
    expect(editor().mode).toBe('preview');
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(editor().mode).toBe('editor');
  });
});
