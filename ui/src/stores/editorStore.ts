import { create } from 'zustand';
import { uuid } from '@/lib/uuid';
import type { CursorPosition, Mode, Tab, Theme } from '@/types';

export const ZOOM_MIN = 50;
export const ZOOM_MAX = 200;

export interface EditorStoreState {
  tabs: Tab[];
  activeTabId: string;
  mode: Mode;
  theme: Theme;
  fontSize: number;
  previewZoom: number;

  setContent: (text: string) => void;
  setDirty: (isDirty: boolean) => void;
  setCursor: (cursor: CursorPosition) => void;
  setScrollTop: (scrollTop: number) => void;
  setPreviewScrollTop: (previewScrollTop: number) => void;
  /** Shows a document: reuses the tab with the same path, fills a pristine active tab, or appends. */
  addTab: (partial?: Partial<Tab>) => string;
  /** `addTab` for each partial in order, as one change of the store; returns the tabs' ids. */
  addTabs: (partials: Partial<Tab>[]) => string[];
  closeTab: (id: string) => void;
  /** Closes every tab at once, leaving one fresh untitled tab, as closing them one by one would. */
  closeAllTabs: () => void;
  setActiveTab: (id: string) => void;
  reorderTabs: (ids: string[]) => void;
  updateTab: (id: string, partial: Partial<Tab>) => void;
  toggleMode: () => void;
  setMode: (mode: Mode) => void;
  setTheme: (theme: Theme) => void;
  setPreviewZoom: (value: number) => void;
}

export function createTab(partial: Partial<Tab> = {}): Tab {
  return {
    id: uuid(),
    fileId: uuid(),
    content: '',
    filePath: null,
    isDirty: false,
    cursor: [0, 0],
    scrollTop: 0,
    previewScrollTop: 0,
    selection: null,
    ...definedFields(partial),
  };
}

/** The tab whose id is `activeTabId`, else the first tab. */
export function selectActiveTab(state: Pick<EditorStoreState, 'tabs' | 'activeTabId'>): Tab {
  return state.tabs.find((t) => t.id === state.activeTabId) ?? state.tabs[0];
}

// An explicit `undefined` in a partial must not wipe a field.
function definedFields(partial: Partial<Tab>): Partial<Tab> {
  return Object.fromEntries(Object.entries(partial).filter(([, v]) => v !== undefined));
}

function isPristine(tab: Tab): boolean {
  return tab.filePath === null && tab.content === '' && !tab.isDirty;
}

function replaceTab(tabs: Tab[], index: number, tab: Tab): Tab[] {
  return tabs.map((t, i) => (i === index ? tab : t));
}

/** The strip as `addTab` changes it: a copy of the tabs, the active one, and where each path is shown first. */
interface Strip {
  tabs: Tab[];
  activeIndex: number;
  shownAt: Map<string, number>;
  /** Some placement changed the store: the tabs, or only which one is active. */
  changed: boolean;
  tabsChanged: boolean;
}

function openStrip(tabs: Tab[], activeTabId: string): Strip {
  const shownAt = new Map<string, number>();
  tabs.forEach((t, i) => {
    if (t.filePath && !shownAt.has(t.filePath)) shownAt.set(t.filePath, i);
  });
  return { tabs: [...tabs], activeIndex: tabs.findIndex((t) => t.id === activeTabId), shownAt, changed: false, tabsChanged: false };
}

/** addTab's rule on the strip: reuse the tab with the same path, fill a pristine active tab, or append. */
function placeTab(strip: Strip, partial: Partial<Tab>): string {
  const fields = definedFields(partial);
  const path = fields.filePath;
  const hasPath = typeof path === 'string' && path !== '';
  const shown = hasPath ? strip.shownAt.get(path) : undefined;
  if (shown !== undefined) {
    strip.activeIndex = shown;
    strip.changed = true;
    return strip.tabs[shown].id;
  }
  let index = strip.activeIndex;
  if (index >= 0 && isPristine(strip.tabs[index])) {
    const active = strip.tabs[index];
    if (Object.keys(fields).length === 0) return active.id;
    strip.tabs[index] = { ...active, ...fields, id: active.id };
  } else {
    index = strip.tabs.push(createTab(fields)) - 1;
    strip.activeIndex = index;
  }
  if (hasPath) strip.shownAt.set(path, index);
  strip.changed = strip.tabsChanged = true;
  return strip.tabs[index].id;
}

export const useEditorStore = create<EditorStoreState>()((set, get) => {
  /** Applies a change to the active tab; nothing when `activeTabId` names no tab. */
  const updateActive = (change: (tab: Tab) => Partial<Tab>) => {
    const { tabs, activeTabId } = get();
    const index = tabs.findIndex((t) => t.id === activeTabId);
    if (index < 0) return;
    set({ tabs: replaceTab(tabs, index, { ...tabs[index], ...change(tabs[index]) }) });
  };

  const initialTab = createTab();

  return {
    tabs: [initialTab],
    activeTabId: initialTab.id,
    mode: 'editor',
    theme: 'light',
    fontSize: 14,
    previewZoom: 100,

    setContent: (text) =>
      updateActive((tab) => ({ content: text, isDirty: tab.filePath !== null || text !== '' })),
    setDirty: (isDirty) => updateActive(() => ({ isDirty })),
    setCursor: (cursor) => updateActive(() => ({ cursor })),
    setScrollTop: (scrollTop) => updateActive(() => ({ scrollTop })),
    setPreviewScrollTop: (previewScrollTop) => updateActive(() => ({ previewScrollTop })),

    addTab: (partial = {}) => get().addTabs([partial])[0],

    addTabs: (partials) => {
      const { tabs, activeTabId } = get();
      const strip = openStrip(tabs, activeTabId);
      const ids = partials.map((partial) => placeTab(strip, partial));
      if (!strip.changed) return ids;
      const active = strip.activeIndex >= 0 ? strip.tabs[strip.activeIndex].id : activeTabId;
      // Only activated: the strip itself stays the same array, so that its readers see no change.
      set(strip.tabsChanged ? { tabs: strip.tabs, activeTabId: active } : { activeTabId: active });
      return ids;
    },

    closeTab: (id) => {
      const { tabs, activeTabId } = get();
      const index = tabs.findIndex((t) => t.id === id);
      if (index < 0) return;
      if (tabs.length === 1) {
        const fresh = createTab();
        set({ tabs: [fresh], activeTabId: fresh.id });
        return;
      }
      const remaining = tabs.filter((t) => t.id !== id);
      const nextActive =
        id === activeTabId ? remaining[Math.min(index, remaining.length - 1)].id : activeTabId;
      set({ tabs: remaining, activeTabId: nextActive });
    },

    closeAllTabs: () => {
      const fresh = createTab();
      set({ tabs: [fresh], activeTabId: fresh.id });
    },

    setActiveTab: (id) => set({ activeTabId: id }),

    reorderTabs: (ids) => {
      const byId = new Map(get().tabs.map((t) => [t.id, t]));
      const ordered: Tab[] = [];
      for (const id of ids) {
        const tab = byId.get(id);
        if (!tab) continue;
        ordered.push(tab);
        byId.delete(id); // a repeated id must not show the same tab twice
      }
      // The strip is never left empty: every view of the document reads a tab from it.
      if (ordered.length === 0) return;
      set({ tabs: ordered });
    },

    updateTab: (id, partial) => {
      const { tabs } = get();
      const index = tabs.findIndex((t) => t.id === id);
      if (index < 0) return;
      set({ tabs: replaceTab(tabs, index, { ...tabs[index], ...definedFields(partial) }) });
    },

    toggleMode: () => set({ mode: get().mode === 'editor' ? 'preview' : 'editor' }),
    setMode: (mode) => set({ mode }),
    setTheme: (theme) => set({ theme }),
    setPreviewZoom: (value) => {
      if (Number.isNaN(value)) return;
      set({ previewZoom: Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, value)) });
    },
  };
});
