import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Tab } from '@/types';
import { createTab, selectActiveTab, useEditorStore } from './editorStore';
import { resetStores } from './resetStores';

const store = () => useEditorStore.getState();

/** Puts the given tabs in the strip and activates the one at `activeIndex`. */
function seed(tabs: Partial<Tab>[], activeIndex = 0): Tab[] {
  const made = tabs.map((t) => createTab(t));
  useEditorStore.setState({ tabs: made, activeTabId: made[activeIndex].id });
  return made;
}

const ids = () => store().tabs.map((t) => t.id);

beforeEach(() => resetStores());

describe('initial state', () => {
  it('holds one fresh active tab and the default view settings', () => {
    const s = store();
    expect(s.tabs).toHaveLength(1);
    expect(s.activeTabId).toBe(s.tabs[0].id);
    expect(s.tabs[0]).toMatchObject({
      content: '',
      filePath: null,
      isDirty: false,
      cursor: [0, 0],
      scrollTop: 0,
      previewScrollTop: 0,
      selection: null,
    });
    expect(s.tabs[0].fileId).not.toBe(s.tabs[0].id);
    expect(s).toMatchObject({ mode: 'editor', theme: 'light', fontSize: 14, previewZoom: 100 });
  });
});

describe('createTab', () => {
  it('makes version-4 UUIDs that differ for every tab', () => {
    const v4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
    const [a, b] = [createTab(), createTab()];
    for (const id of [a.id, a.fileId, b.id, b.fileId]) expect(id).toMatch(v4);
    expect(new Set([a.id, a.fileId, b.id, b.fileId]).size).toBe(4);
  });
});

describe('addTab', () => {
  it('activates the tab that already shows the path and drops the other fields', () => {
    const [a] = seed([{ filePath: '/a.md', content: 'old' }, { filePath: '/b.md' }], 1);
    const before = store().tabs;
    expect(store().addTab({ filePath: '/a.md', content: 'new', isDirty: true })).toBe(a.id);
    expect(store().activeTabId).toBe(a.id);
    expect(store().tabs).toBe(before);
    expect(store().tabs[0].content).toBe('old');
  });

  it('fills a pristine active tab in place, keeping its id and place', () => {
    const [, pristine] = seed([{ filePath: '/x.md' }, {}, { filePath: '/y.md' }], 1);
    const id = store().addTab({ filePath: '/a.md', content: 'A', fileId: 'node-1' });
    expect(id).toBe(pristine.id);
    expect(store().tabs).toHaveLength(3);
    expect(store().tabs[1]).toMatchObject({ id: pristine.id, filePath: '/a.md', content: 'A', fileId: 'node-1' });
    expect(store().activeTabId).toBe(pristine.id);
  });

  it('keeps the pristine tab’s own fileId when none is given', () => {
    const [pristine] = seed([{}]);
    store().addTab({ filePath: '/a.md' });
    expect(store().tabs[0].fileId).toBe(pristine.fileId);
  });

  it.each([
    ['untitled, empty but dirty', { isDirty: true }],
    ['untitled with text', { content: 'x', isDirty: true }],
    ['titled', { filePath: '/z.md' }],
  ])('appends and activates a new tab when the active tab is %s', (_, active) => {
    const [first] = seed([active]);
    const id = store().addTab({ filePath: '/a.md', content: 'A' });
    expect(ids()).toEqual([first.id, id]);
    expect(store().activeTabId).toBe(id);
    expect(store().tabs[1]).toMatchObject({ filePath: '/a.md', content: 'A', isDirty: false });
  });

  it('with no fields leaves a pristine active tab as it was', () => {
    const listener = vi.fn();
    const [pristine] = seed([{}]);
    const before = store().tabs;
    useEditorStore.subscribe(listener);
    expect(store().addTab()).toBe(pristine.id);
    expect(store().tabs).toBe(before);
    expect(listener).not.toHaveBeenCalled();
  });

  it('with no fields appends an empty untitled tab when the active tab is not pristine', () => {
    seed([{ filePath: '/a.md' }]);
    const id = store().addTab();
    expect(store().tabs).toHaveLength(2);
    expect(store().activeTabId).toBe(id);
    expect(store().tabs[1]).toMatchObject({ filePath: null, content: '', isDirty: false });
  });

  it('appends when activeTabId names no tab', () => {
    seed([{}]);
    useEditorStore.setState({ activeTabId: 'gone' });
    const id = store().addTab({ filePath: '/a.md' });
    expect(store().tabs).toHaveLength(2);
    expect(store().activeTabId).toBe(id);
  });

  it('does not reuse a tab for an empty path', () => {
    seed([{ filePath: '', content: 'x' }]);
    store().addTab({ filePath: '' });
    expect(store().tabs).toHaveLength(2);
  });
});

describe('addTabs', () => {
  // What each strip holds, by the paths or contents shown, and which is active.
  const shown = () => ({
    tabs: store().tabs.map((t) => t.filePath ?? t.content),
    active: selectActiveTab(store()).filePath ?? selectActiveTab(store()).content,
  });

  it.each([
    ['fills the pristine tab, then appends', [{ filePath: '/a.md' }, { filePath: '/b.md' }]],
    ['reuses a tab shown before the call', [{ filePath: '/seeded.md' }, { filePath: '/c.md' }]],
    ['reuses a tab placed earlier in the same call', [{ filePath: '/a.md' }, { filePath: '/b.md' }, { filePath: '/a.md' }]],
    ['appends untitled tabs and tabs without a path', [{ content: 'x' }, { filePath: '' }, { filePath: '/a.md' }]],
    ['only activates', [{ filePath: '/seeded.md' }]],
  ])('%s as addTab one after another would, in one change', (_, partials) => {
    const seeded = (activeIndex: number) => seed([{ filePath: '/seeded.md' }, {}], activeIndex);
    seeded(1);
    for (const p of partials) store().addTab(p);
    const oneByOne = shown();

    resetStores();
    seeded(1);
    const changes = vi.fn();
    const unsubscribe = useEditorStore.subscribe(changes);
    const returned = store().addTabs(partials);
    unsubscribe();
    expect(shown()).toEqual(oneByOne);
    expect(changes).toHaveBeenCalledTimes(1);
    expect(returned.map((id) => store().tabs.find((t) => t.id === id)?.filePath ?? null)).toEqual(
      partials.map((p) => p.filePath ?? null),
    );
  });

  it('keeps the strip the same array when it only activates a tab', () => {
    seed([{ filePath: '/a.md' }, { filePath: '/b.md' }], 1);
    const before = store().tabs;
    store().addTabs([{ filePath: '/a.md' }]);
    expect(store().tabs).toBe(before);
  });

  it('changes nothing for a pristine tab and no fields', () => {
    const before = useEditorStore.getState();
    store().addTabs([{}]);
    expect(useEditorStore.getState()).toBe(before);
  });
});

describe('closeAllTabs', () => {
  it('leaves one fresh active tab, as closing each tab would, in one change', () => {
    const old = seed([{ filePath: '/a.md', isDirty: true }, { content: 'B' }, {}], 1);
    const changes = vi.fn();
    const unsubscribe = useEditorStore.subscribe(changes);
    store().closeAllTabs();
    unsubscribe();
    const [fresh] = store().tabs;
    expect(store().tabs).toHaveLength(1);
    expect(fresh).toMatchObject({ filePath: null, content: '', isDirty: false });
    expect(old.map((t) => t.id)).not.toContain(fresh.id);
    expect(store().activeTabId).toBe(fresh.id);
    expect(changes).toHaveBeenCalledTimes(1);
  });
});

describe('closeTab', () => {
  it('replaces the only tab by a fresh one with new ids', () => {
    const [only] = seed([{ filePath: '/a.md', content: 'A', isDirty: true }]);
    store().closeTab(only.id);
    const [fresh] = store().tabs;
    expect(store().tabs).toHaveLength(1);
    expect(fresh.id).not.toBe(only.id);
    expect(fresh.fileId).not.toBe(only.fileId);
    expect(fresh).toMatchObject({ filePath: null, content: '', isDirty: false });
    expect(store().activeTabId).toBe(fresh.id);
  });

  it.each([
    ['active B activates C', 1, 1, ['A', 'C'], 'C'],
    ['active C activates B', 2, 2, ['A', 'B'], 'B'],
    ['A while C is active keeps C', 2, 0, ['B', 'C'], 'C'],
    ['A while A is active activates B', 0, 0, ['B', 'C'], 'B'],
  ])('closing %s', (_, activeIndex, closeIndex, remaining, active) => {
    const tabs = seed([{ content: 'A' }, { content: 'B' }, { content: 'C' }], activeIndex);
    store().closeTab(tabs[closeIndex].id);
    expect(store().tabs.map((t) => t.content)).toEqual(remaining);
    expect(selectActiveTab(store()).content).toBe(active);
  });

  it('ignores an unknown id', () => {
    seed([{}, {}]);
    const before = useEditorStore.getState();
    store().closeTab('nope');
    expect(useEditorStore.getState()).toBe(before);
  });
});

describe('active-tab setters', () => {
  it.each([
    ['untitled, empty', null, '', false],
    ['untitled, text', null, 'x', true],
    ['with a path, empty', '/a.md', '', true],
    ['with a path, text', '/a.md', 'x', true],
  ])('setContent on a tab %s sets the dirty flag', (_, filePath, text, dirty) => {
    seed([{ filePath, content: 'before', isDirty: !dirty }]);
    store().setContent(text);
    expect(store().tabs[0]).toMatchObject({ content: text, isDirty: dirty });
  });

  it.each([
    ['setDirty', (s: ReturnType<typeof store>) => s.setDirty(true), { isDirty: true }],
    ['setCursor', (s: ReturnType<typeof store>) => s.setCursor([3, 4]), { cursor: [3, 4] }],
    ['setScrollTop', (s: ReturnType<typeof store>) => s.setScrollTop(120), { scrollTop: 120 }],
    ['setPreviewScrollTop', (s: ReturnType<typeof store>) => s.setPreviewScrollTop(80), { previewScrollTop: 80 }],
  ])('%s changes the active tab with a new record and nothing else', (_, act, expected) => {
    const [a, b] = seed([{ content: 'a' }, { content: 'b' }], 1);
    const snapshotOfB = structuredClone(b);
    const tabsBefore = store().tabs;
    act(store());
    expect(store().tabs).not.toBe(tabsBefore);
    expect(store().tabs[0]).toBe(a);
    expect(store().tabs[1]).toEqual({ ...b, ...expected });
    expect(b).toEqual(snapshotOfB); // the old record is not changed in place
  });

  it('change nothing and notify nobody when activeTabId names no tab', () => {
    seed([{}]);
    useEditorStore.setState({ activeTabId: 'gone' });
    const before = useEditorStore.getState();
    const listener = vi.fn();
    useEditorStore.subscribe(listener);
    store().setContent('x');
    store().setDirty(true);
    store().setCursor([1, 1]);
    store().setScrollTop(1);
    store().setPreviewScrollTop(1);
    expect(useEditorStore.getState()).toBe(before);
    expect(listener).not.toHaveBeenCalled();
  });

  it('notify once even when the value is unchanged', () => {
    seed([{ content: 'same' }]);
    const listener = vi.fn();
    useEditorStore.subscribe(listener);
    store().setContent('same');
    store().setMode('editor');
    store().setTheme('light');
    expect(listener).toHaveBeenCalledTimes(3);
  });
});

describe('reorderTabs', () => {
  it('orders the strip by the ids and keeps the active id', () => {
    const [a, b, c] = seed([{}, {}, {}], 1);
    store().reorderTabs([c.id, a.id, b.id]);
    expect(ids()).toEqual([c.id, a.id, b.id]);
    expect(store().activeTabId).toBe(b.id);
  });

  it('drops tabs missing from the list, skips unknown and repeated ids', () => {
    const [a, b, c] = seed([{}, {}, {}]);
    store().reorderTabs([b.id, 'ghost', a.id, b.id]);
    expect(ids()).toEqual([b.id, a.id]);
    expect(store().tabs.find((t) => t.id === c.id)).toBeUndefined();
  });

  it('never empties the strip', () => {
    const tabs = seed([{}, {}]);
    store().reorderTabs(['ghost']);
    expect(ids()).toEqual(tabs.map((t) => t.id));
  });
});

describe('other tab actions', () => {
  it('updateTab merges into the tab with the id, nothing for an unknown id', () => {
    const [a, b] = seed([{}, {}]);
    store().updateTab(b.id, { filePath: '/b.md', isDirty: true });
    expect(store().tabs[1]).toMatchObject({ id: b.id, filePath: '/b.md', isDirty: true });
    expect(store().tabs[0]).toBe(a);
    const before = useEditorStore.getState();
    store().updateTab('ghost', { content: 'x' });
    expect(useEditorStore.getState()).toBe(before);
  });

  it('setActiveTab stores the id unchecked; selectActiveTab then falls back to the first tab', () => {
    const [a] = seed([{}, {}]);
    store().setActiveTab('ghost');
    expect(store().activeTabId).toBe('ghost');
    expect(selectActiveTab(store())).toBe(store().tabs[0]);
    expect(selectActiveTab(store()).id).toBe(a.id);
  });

  it('toggleMode flips between editor and preview', () => {
    store().toggleMode();
    expect(store().mode).toBe('preview');
    store().toggleMode();
    expect(store().mode).toBe('editor');
  });

  it.each([
    [30, 50],
    [250, 200],
    [120, 120],
    [50, 50],
    [200, 200],
  ])('setPreviewZoom(%s) stores %s', (value, stored) => {
    store().setPreviewZoom(value);
    expect(store().previewZoom).toBe(stored);
  });

  it('setPreviewZoom ignores NaN', () => {
    store().setPreviewZoom(130);
    store().setPreviewZoom(Number.NaN);
    expect(store().previewZoom).toBe(130);
  });
});
