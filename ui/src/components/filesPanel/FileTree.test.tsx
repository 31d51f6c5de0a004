import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode, FolderNode, TreeNode } from '@/types';
import { resetPlatform } from '../../../test/fakePlatform';
import { FilesPanel } from './FilesPanel';
import { ROW_HEIGHT } from './rowStyle';

vi.mock('@/platform', () => import('../../../test/fakePlatform'));

// Every row drawn, by node id: the real rows, counted.
const drawn = vi.hoisted(() => new Map<string, number>());
const count = (id: string) => drawn.set(id, (drawn.get(id) ?? 0) + 1);
vi.mock('./FileItem', async (original) => {
  const real = await original<typeof import('./FileItem')>();
  return { FileItem: (props: Parameters<typeof real.FileItem>[0]) => (count(props.node.id), real.FileItem(props)) };
});
vi.mock('./FolderItem', async (original) => {
  const real = await original<typeof import('./FolderItem')>();
  return { FolderItem: (props: Parameters<typeof real.FolderItem>[0]) => (count(props.node.id), real.FolderItem(props)) };
});

const editor = () => useEditorStore.getState();
const file = (id: string): FileNode => ({ type: 'file', id, path: `/d/${id}.md` });
const folder = (id: string, children: FileNode[]): FolderNode => ({ type: 'folder', id, name: id, expanded: true, children });
const files = (count: number, prefix = 'f') => Array.from({ length: count }, (_, i) => file(`${prefix}${i}`));

function renderPanel(tree: TreeNode[]) {
  useWorkspaceStore.getState().loadTree(tree);
  render(<FilesPanel />);
  return screen.getByTestId('files-tree');
}

const tabOf = (fileId: string) => editor().tabs.find((t) => t.fileId === fileId)!.id;
const openTab = (id: string) => editor().addTab({ fileId: id, filePath: `/d/${id}.md`, content: id });
const rowIds = () =>
  [...document.querySelectorAll<HTMLElement>('[data-testid^="file-item-"], [data-testid^="folder-item-"]')].map((e) =>
    e.dataset.testid!.replace(/^(file|folder)-item-/, ''),
  );
/** What each file row shows of its marks (its classes), by id. */
const looks = () =>
  new Map([...document.querySelectorAll<HTMLElement>('[data-testid^="file-item-"]')].map((e) => [e.dataset.testid!, e.className]));

beforeEach(() => {
  resetStores();
  resetPlatform();
  drawn.clear();
});

describe('rows draw again only when their own marks change', () => {
  const setUp = () => {
    renderPanel([file('a'), file('b'), file('c'), folder('F', [file('x'), file('y')]), file('d')]);
    act(() => {
      openTab('a');
      openTab('x');
      openTab('b');
      editor().updateTab(tabOf('x'), { isDirty: true });
    });
  };

  it.each([
    ['opening a tab', () => openTab('c'), ['b', 'c']],
    ['switching tabs', () => editor().setActiveTab(tabOf('a')), ['a', 'b']],
    ['closing the active tab', () => editor().closeTab(tabOf('b')), ['b', 'x']],
    ['closing a dirty tab in the background', () => editor().closeTab(tabOf('x')), ['x']],
    ['closing a clean tab in the background', () => editor().closeTab(tabOf('a')), []],
    ['a tab turning dirty', () => editor().updateTab(tabOf('a'), { isDirty: true }), ['a']],
  ])('%s draws only the rows whose marks changed', (_case, change, changes) => {
    setUp();
    const before = looks();
    drawn.clear();
    act(change);
    const after = looks();
    const changed = [...before.keys()].filter((id) => before.get(id) !== after.get(id));
    expect(changed.map((id) => id.slice('file-item-'.length)).sort()).toEqual(changes);
    expect([...drawn.keys()].sort()).toEqual(changes);
  });

  it('a keystroke draws no row', () => {
    setUp();
    act(() => editor().updateTab(tabOf('b'), { isDirty: true }));
    drawn.clear();
    act(() => {
      editor().setContent('b and a key');
      editor().setCursor([0, 11]);
      editor().setScrollTop(1);
    });
    expect(drawn.size).toBe(0);
  });
});

describe('a tree of 10,000 entries', () => {
  /** Scrolls the tree area to put line `line` at its top, as the user's wheel would. */
  const scrollTo = (area: HTMLElement, line: number) =>
    act(() => {
      area.scrollTop = line * ROW_HEIGHT;
      fireEvent.scroll(area);
    });
  /** The height the rows and the gaps take together. */
  const drawnHeight = (area: HTMLElement) =>
    [...area.querySelectorAll<HTMLElement>('div[aria-hidden]')].reduce((h, gap) => h + parseFloat(gap.style.height), 0) +
    rowIds().filter((id) => !id.startsWith('F')).length * ROW_HEIGHT;

  it('puts only the rows near the view in the page, at their full height, and scrolling brings others in', () => {
    const area = renderPanel(files(10000));
    const first = rowIds();
    expect(first.length).toBeGreaterThan(20);
    expect(first.length).toBeLessThan(120);
    expect(first[0]).toBe('f0');
    expect(drawnHeight(area)).toBe(10000 * ROW_HEIGHT);

    scrollTo(area, 5000);
    const middle = rowIds();
    expect(middle).toContain('f5000');
    expect(middle).toContain('f5020');
    expect(middle).not.toContain('f0');
    expect(middle.length).toBeLessThan(120);
    expect(drawnHeight(area)).toBe(10000 * ROW_HEIGHT);
    // The rows keep their order in the page.
    expect(middle).toEqual([...middle].sort((p, q) => Number(p.slice(1)) - Number(q.slice(1))));
  });

  it("draws a folder's row with its files in view, inside the folder's block", () => {
    const area = renderPanel([file('top'), folder('F', files(10000, 'c'))]);
    scrollTo(area, 8000);
    const block = screen.getByTestId('folder-item-F');
    expect(within(block).getByTestId('file-item-c8000')).toBeInTheDocument();
    expect(screen.queryByTestId('file-item-c0')).toBeNull();
    expect(screen.queryByTestId('file-item-top')).toBeNull();
    expect(drawnHeight(area)).toBe(10001 * ROW_HEIGHT);
  });

  it('keeps the focused row in the page while the view scrolls away from it', () => {
    const area = renderPanel(files(10000));
    act(() => screen.getByTestId('file-item-f3').focus());
    scrollTo(area, 6000);
    expect(screen.getByTestId('file-item-f3')).toHaveFocus();
    expect(rowIds()).toContain('f6000');
    expect(drawnHeight(area)).toBe(10000 * ROW_HEIGHT);
  });

  it('brings a new folder at the end into view with its rename field focused', async () => {
    const area = renderPanel(files(10000));
    Object.defineProperty(area, 'clientHeight', { value: 440, configurable: true });
    fireEvent.click(screen.getByTitle('New Virtual Folder'));
    const field = screen.getByRole('textbox', { name: 'Name' });
    await vi.waitFor(() => expect(field).toHaveFocus());
    expect(area.scrollTop).toBe(4 + 10001 * ROW_HEIGHT - 440);
    // The page's scroll event, which jsdom does not send for a scroll by script.
    act(() => void fireEvent.scroll(area));
    expect(rowIds()).toContain('f9999');
    expect(rowIds()).not.toContain('f0');
  });

  it('draws no row again when a tab opens', () => {
    renderPanel(files(10000));
    drawn.clear();
    act(() => openTab('f9000'));
    act(() => openTab('f1'));
    expect([...drawn.keys()]).toEqual(['f1']);
  });
});
