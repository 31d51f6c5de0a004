import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import App from './App';

const platform = vi.hoisted(() => {
  const resolved = <T,>(value: T) => () => Promise.resolve(value);
  const kvStore = { get: resolved(undefined), set: resolved(undefined), delete: resolved(false), clear: resolved(undefined), entries: resolved([]), save: resolved(undefined) };
  return {
    invoke: vi.fn(resolved(null)),
    styleNonce: () => undefined,
    listen: vi.fn(resolved(() => {})),
    readFile: vi.fn(resolved('')),
    writeFile: vi.fn(resolved(null)),
    renameFile: vi.fn(resolved(null)),
    getOpenedFiles: vi.fn(resolved([])),
    convertFileSrc: (path: string) => `asset://localhost/${encodeURIComponent(path)}`,
    dialog: { open: vi.fn(resolved(null)), save: vi.fn(resolved(null)), ask: vi.fn(resolved(false)), message: vi.fn(resolved(null)) },
    store: { load: vi.fn(resolved(kvStore)) },
    fs: { watch: vi.fn(resolved(() => {})) },
    opener: { openUrl: vi.fn(resolved(null)), revealItemInDir: vi.fn(resolved(null)) },
    appWindow: { getTitle: vi.fn(resolved('Penwick')), setTitle: vi.fn((_title: string) => Promise.resolve(null)), toggleMaximize: vi.fn(resolved(null)) },
    webview: { print: vi.fn(resolved(null)) },
  };
});
vi.mock('@/platform', () => platform);

const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();
const lastTitle = () => platform.appWindow.setTitle.mock.lastCall?.[0];

beforeEach(() => {
  resetStores();
  platform.appWindow.setTitle.mockClear();
  platform.appWindow.setTitle.mockImplementation(() => Promise.resolve(null));
  document.documentElement.removeAttribute('data-theme');
  vi.stubGlobal('fetch', vi.fn(() => Promise.reject(new TypeError('offline'))));
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: 1000 });
});
afterEach(() => vi.unstubAllGlobals());

describe('App regions', () => {
  it('lays out the regions top to bottom and left to right', () => {
    render(<App />);
    const order = ['toolbar', 'tab-bar', 'files-panel', 'splitter', 'editor-pane', 'preview-pane', 'status-bar'];
    const nodes = order.map((id) => screen.getByTestId(id));
    for (let i = 1; i < nodes.length; i++) {
      expect(nodes[i - 1].compareDocumentPosition(nodes[i]) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    }
    expect(screen.getByTestId('files-panel')).toHaveStyle({ width: '260px', minWidth: '180px' });
  });

  it('keeps both panes mounted and shows the one of the mode', () => {
    render(<App />);
    const [editorPane, previewPane] = [screen.getByTestId('editor-pane'), screen.getByTestId('preview-pane')];
    expect(editorPane).toHaveClass('block');
    expect(previewPane).toHaveClass('hidden');
    act(() => editor().toggleMode());
    expect(screen.getByTestId('editor-pane')).toBe(editorPane);
    expect(editorPane).toHaveClass('hidden');
    expect(previewPane).toHaveClass('block');
  });

  it('hides the files panel and the splitter and brings them back at the same width', () => {
    act(() => workspace().setFilesPanelWidth(333));
    render(<App />);
    act(() => workspace().setFilesPanelVisible(false));
    expect(screen.queryByTestId('files-panel')).toBeNull();
    expect(screen.queryByTestId('splitter')).toBeNull();
    act(() => workspace().setFilesPanelVisible(true));
    expect(screen.getByTestId('files-panel')).toHaveStyle({ width: '333px' });
  });
});

describe('splitter drag', () => {
  const drag = (dx: number) => {
    const bar = screen.getByTestId('splitter');
    fireEvent.mouseDown(bar, { clientX: 500 });
    fireEvent.mouseMove(document, { clientX: 500 + dx });
    fireEvent.mouseUp(document);
  };

  it.each([
    ['within the bounds', 40, 300],
    ['left past the minimum', -200, 180],
    ['right past half of a 1000 px window', 400, 500],
  ])('%s', (_, dx, width) => {
    render(<App />);
    drag(dx);
    expect(workspace().filesPanelWidth).toBe(width);
    expect(screen.getByTestId('files-panel')).toHaveStyle({ width: `${width}px` });
  });

  it('banks nothing past a bound: turning back changes the width at once', () => {
    render(<App />);
    const bar = screen.getByTestId('splitter');
    fireEvent.mouseDown(bar, { clientX: 500 });
    fireEvent.mouseMove(document, { clientX: 300 }); // 260 - 200 → 180
    fireEvent.mouseMove(document, { clientX: 310 });
    fireEvent.mouseUp(document);
    expect(workspace().filesPanelWidth).toBe(190);
  });
});

describe('window title', () => {
  it('follows the active tab’s name and dirty flag', async () => {
    render(<App />);
    await vi.waitFor(() => expect(lastTitle()).toBe('Untitled — Penwick'));
    act(() => editor().setContent('x'));
    await vi.waitFor(() => expect(lastTitle()).toBe('Untitled• — Penwick'));
    act(() => void editor().addTab({ filePath: '/a/b.md', content: 'hi' }));
    await vi.waitFor(() => expect(lastTitle()).toBe('b.md — Penwick'));
  });

  it('names the open workspace whatever the tab', async () => {
    render(<App />);
    act(() => workspace().setWorkspacePath('/w/project.pnws'));
    act(() => editor().setContent('dirty'));
    await vi.waitFor(() => expect(lastTitle()).toBe('project — Penwick'));
  });

  it('ignores a failing title service', async () => {
    platform.appWindow.setTitle.mockImplementation(() => Promise.reject('window not found'));
    const error = vi.spyOn(console, 'error');
    render(<App />);
    act(() => editor().setContent('x'));
    await vi.waitFor(() => expect(platform.appWindow.setTitle).toHaveBeenCalledTimes(2));
    expect(error).not.toHaveBeenCalled();
  });
});

describe('an entry of the files panel not yet named', () => {
  it('reads "Untitled" in its tab, tooltip, status bar and window title once opened', async () => {
    act(() => workspace().loadTree([{ type: 'folder', id: 'F', name: 'Notes', expanded: true, children: [] }]));
    render(<App />);
    fireEvent.contextMenu(within(screen.getByTestId('folder-item-F')).getAllByRole('button')[0]);
    await act(async () => {
      fireEvent.click(screen.getByRole('menuitem', { name: 'New File in Folder' }));
    });
    const entry = within(screen.getByTestId('folder-item-F')).getByText('Untitled');
    await act(async () => {
      fireEvent.click(entry);
    });
    await vi.waitFor(() => expect(editor().tabs[0].filePath).toBe(''));
    const tab = within(screen.getByTestId('tab-strip')).getByTestId(`tab-${editor().tabs[0].id}`);
    expect(tab.firstElementChild).toHaveTextContent(/^1\. Untitled$/);
    expect(tab).toHaveAttribute('title', 'Untitled');
    expect(screen.getByTestId('status-bar').firstElementChild).toHaveTextContent(/^Untitled$/);
    await vi.waitFor(() => expect(lastTitle()).toBe('Untitled — Penwick'));
  });
});

describe('theme attribute', () => {
  it('is set from the first render and follows the store', () => {
    render(<App />);
    expect(document.documentElement).toHaveAttribute('data-theme', 'light');
    act(() => editor().setTheme('dark'));
    expect(document.documentElement).toHaveAttribute('data-theme', 'dark');
  });
});
