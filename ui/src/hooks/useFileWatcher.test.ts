import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { dialog, fs, readFile } from '@/platform';
import type { FileWatchEvent } from '@/platform';
import { createTab, useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import type { Tab } from '@/types';
import { useFileWatcher } from './useFileWatcher';

vi.mock('@/platform', () => ({
  fs: { watch: vi.fn() },
  readFile: vi.fn(),
  dialog: { message: vi.fn(() => Promise.resolve()) },
}));

interface FakeWatch {
  path: string;
  emit: (event: FileWatchEvent) => void;
  unwatch: ReturnType<typeof vi.fn>;
  answer: () => void;
  refuse: () => void;
}

let watches: FakeWatch[];
let answerAtOnce: boolean;

beforeEach(() => {
  vi.clearAllMocks();
  resetStores();
  watches = [];
  answerAtOnce = true;
  vi.mocked(fs.watch).mockImplementation((paths, callback) => {
    const unwatch = vi.fn();
    return new Promise((resolve, reject) => {
      const watch: FakeWatch = {
        path: Array.isArray(paths) ? paths[0] : paths,
        emit: callback,
        unwatch,
        answer: () => resolve(unwatch),
        refuse: () => reject('Command fs.watch not allowed by ACL'),
      };
      watches.push(watch);
      if (answerAtOnce) watch.answer();
    });
  });
});

const store = () => useEditorStore.getState();
const modify: FileWatchEvent = { type: { modify: { kind: 'data' } }, paths: [], attrs: {} };
const remove: FileWatchEvent = { type: { remove: { kind: 'file' } }, paths: [], attrs: {} };
const flush = () => act(async () => {});
const tab = (id: string) => store().tabs.find((t) => t.id === id)!;
const watchOf = (path: string) => watches.filter((w) => w.path === path);

async function mountWith(tabs: Partial<Tab>[]): Promise<Tab[]> {
  const made = tabs.map((t) => createTab(t));
  useEditorStore.setState({ tabs: made, activeTabId: made[0].id });
  renderHook(() => useFileWatcher());
  await flush();
  return made;
}

describe('keeping watches in step with the tabs', () => {
  it('holds one watch per shown path, not recursive, with a 2000 ms delay', async () => {
    await mountWith([{ filePath: '/a.md' }, { filePath: '/b.md' }, { filePath: '/a.md' }, {}]);
    expect(watches.map((w) => w.path)).toEqual(['/a.md', '/b.md']);
    expect(fs.watch).toHaveBeenCalledWith('/a.md', expect.any(Function), { delayMs: 2000, recursive: false });
  });

  it('releases exactly the watch of a closed tab', async () => {
    const [, b] = await mountWith([{ filePath: '/a.md' }, { filePath: '/b.md' }]);
    act(() => store().closeTab(b.id));
    expect(watchOf('/b.md')[0].unwatch).toHaveBeenCalledTimes(1);
    expect(watchOf('/a.md')[0].unwatch).not.toHaveBeenCalled();
  });

  it('keeps a path watched while another tab still shows it', async () => {
    const [a] = await mountWith([{ filePath: '/a.md' }, { filePath: '/a.md' }]);
    act(() => store().closeTab(a.id));
    expect(watches).toHaveLength(1);
    expect(watches[0].unwatch).not.toHaveBeenCalled();
  });

  it('makes no request and releases nothing while typing, moving the cursor or scrolling', async () => {
    await mountWith([{ filePath: '/a.md' }, { filePath: '/b.md' }]);
    act(() => {
      for (const ch of 'hello') store().setContent(store().tabs[0].content + ch);
      store().setCursor([0, 5]);
      store().setScrollTop(10);
      store().setPreviewScrollTop(100);
    });
    expect(fs.watch).toHaveBeenCalledTimes(2);
    expect(watches.every((w) => w.unwatch.mock.calls.length === 0)).toBe(true);
  });

  it('asks again on the next pass after a refusal', async () => {
    answerAtOnce = false;
    await mountWith([{ filePath: '/a.md' }]);
    watches[0].refuse();
    await flush();
    act(() => store().setCursor([1, 1]));
    expect(watchOf('/a.md')).toHaveLength(2);
  });

  it('asks again only for the refused path whose tab changed, not for every refused path', async () => {
    answerAtOnce = false;
    const made = await mountWith([{ filePath: '/m1.md' }, { filePath: '/m2.md' }, { filePath: '/m3.md' }]);
    watches.forEach((w) => w.refuse());
    await flush();
    act(() => store().addTab({ filePath: '/new.md' }));
    act(() => store().closeTab(store().tabs[3].id));
    expect(watches.map((w) => w.path)).toEqual(['/m1.md', '/m2.md', '/m3.md', '/new.md']);
    act(() => store().updateTab(made[1].id, { isDirty: false, content: 'saved' }));
    expect(watches.map((w) => w.path)).toEqual(['/m1.md', '/m2.md', '/m3.md', '/new.md', '/m2.md']);
  });

  it('releases at once a watch answered after its path stopped being shown', async () => {
    answerAtOnce = false;
    const [a] = await mountWith([{ filePath: '/a.md' }]);
    act(() => store().updateTab(a.id, { filePath: null }));
    watches[0].answer();
    await flush();
    expect(watches[0].unwatch).toHaveBeenCalledTimes(1);
  });

  it('never keeps two watches when a path comes back before the first answer', async () => {
    answerAtOnce = false;
    const [a] = await mountWith([{ filePath: '/a.md' }]);
    act(() => store().updateTab(a.id, { filePath: null }));
    act(() => store().updateTab(a.id, { filePath: '/a.md' }));
    watches.forEach((w) => w.answer());
    await flush();
    const live = watchOf('/a.md').filter((w) => w.unwatch.mock.calls.length === 0);
    expect(live).toHaveLength(1);
    expect(live[0]).toBe(watches[1]);
  });

  it('releases every watch at unmount, also one still being answered', async () => {
    const made = [createTab({ filePath: '/a.md' }), createTab({ filePath: '/b.md' })];
    useEditorStore.setState({ tabs: made, activeTabId: made[0].id });
    answerAtOnce = false;
    const { unmount } = renderHook(() => useFileWatcher());
    watches[0].answer();
    await flush();
    unmount();
    watches[1].answer();
    await flush();
    expect(watches.map((w) => w.unwatch.mock.calls.length)).toEqual([1, 1]);
  });
});

describe('events', () => {
  it('a removal makes the tab untitled, keeping its text and dirty flag, and drops the watch', async () => {
    const [a] = await mountWith([{ filePath: '/a.md', content: 'edited', isDirty: true }]);
    act(() => watches[0].emit(remove));
    expect(tab(a.id)).toMatchObject({ filePath: null, content: 'edited', isDirty: true });
    expect(watches[0].unwatch).toHaveBeenCalledTimes(1);
  });

  it('a change re-reads a clean tab', async () => {
    vi.mocked(readFile).mockResolvedValue('from disk');
    const [a] = await mountWith([{ filePath: '/a.md', content: 'old' }]);
    act(() => watches[0].emit(modify));
    await flush();
    expect(readFile).toHaveBeenCalledWith('/a.md');
    expect(tab(a.id)).toMatchObject({ content: 'from disk', isDirty: false, filePath: '/a.md' });
  });

  it.each(['any', 'other'] as const)('a plain "%s" event counts as a change', async (type) => {
    vi.mocked(readFile).mockResolvedValue('from disk');
    const [a] = await mountWith([{ filePath: '/a.md', content: 'old' }]);
    act(() => watches[0].emit({ type, paths: [], attrs: {} }));
    await flush();
    expect(tab(a.id).content).toBe('from disk');
  });

  it('a change leaves a dirty tab alone', async () => {
    const [a] = await mountWith([{ filePath: '/a.md', content: 'mine', isDirty: true }]);
    act(() => watches[0].emit(modify));
    await flush();
    expect(readFile).not.toHaveBeenCalled();
    expect(tab(a.id)).toMatchObject({ content: 'mine', isDirty: true });
  });

  it('keeps edits typed while the file was being read', async () => {
    let deliver: (text: string) => void = () => {};
    vi.mocked(readFile).mockReturnValue(new Promise((resolve) => (deliver = resolve)));
    const [a] = await mountWith([{ filePath: '/a.md', content: 'old' }]);
    act(() => watches[0].emit(modify));
    act(() => store().setContent('typed meanwhile'));
    deliver('from disk');
    await flush();
    expect(tab(a.id)).toMatchObject({ content: 'typed meanwhile', isDirty: true });
  });

  it('a failed re-read makes the tab untitled and keeps its text', async () => {
    vi.mocked(readFile).mockRejectedValue('No such file or directory (os error 2)');
    const [a] = await mountWith([{ filePath: '/a.md', content: 'old' }]);
    act(() => watches[0].emit(modify));
    await flush();
    expect(tab(a.id)).toMatchObject({ filePath: null, content: 'old', isDirty: false });
  });

  it('a re-read refused for size keeps the tab on its file with its text, and says so once', async () => {
    const tooLarge = 'File too large to open: 40.1 MB (the limit is 40 MB)';
    vi.mocked(readFile).mockRejectedValue(tooLarge);
    const [a] = await mountWith([{ filePath: '/a.md', content: 'saved text' }]);
    const told = () => vi.mocked(dialog.message).mock.calls.map(([text]) => text);
    for (let i = 0; i < 2; i++) {
      act(() => watches[0].emit(modify));
      await flush();
    }
    expect(tab(a.id)).toMatchObject({ filePath: '/a.md', content: 'saved text', isDirty: false });
    expect(told()).toEqual([`/a.md is now too large to reload from disk.\n\n${tooLarge}\n\nThe tab keeps its text and its file.`]);
    expect(watches[0].unwatch).not.toHaveBeenCalled();
    // Once the file can be read again it is reloaded, and growing past the limit again is told again.
    vi.mocked(readFile).mockResolvedValueOnce('smaller');
    act(() => watches[0].emit(modify));
    await flush();
    expect(tab(a.id).content).toBe('smaller');
    act(() => watches[0].emit(modify));
    await flush();
    expect(told()).toHaveLength(2);
    expect(tab(a.id)).toMatchObject({ filePath: '/a.md', content: 'smaller' });
  });

  it('an event for a tab closed in the meantime changes nothing', async () => {
    const [a, b] = await mountWith([{ filePath: '/a.md' }, { filePath: '/b.md', content: 'b' }]);
    const emit = watches[0].emit;
    act(() => store().closeTab(a.id));
    const before = store().tabs;
    act(() => emit(remove));
    act(() => emit(modify));
    await flush();
    expect(store().tabs).toBe(before);
    expect(tab(b.id).filePath).toBe('/b.md');
    expect(readFile).not.toHaveBeenCalled();
  });

  it('never changes a tab that no longer shows the path; follows the tab that still does', async () => {
    vi.mocked(readFile).mockResolvedValue('from disk');
    const [a, b] = await mountWith([{ filePath: '/a.md', content: 'a' }, { filePath: '/a.md', content: 'b' }]);
    act(() => store().updateTab(a.id, { filePath: '/elsewhere.md' }));
    act(() => watchOf('/a.md')[0].emit(modify));
    await flush();
    expect(tab(a.id)).toMatchObject({ filePath: '/elsewhere.md', content: 'a' });
    expect(tab(b.id).content).toBe('from disk');
  });
});
