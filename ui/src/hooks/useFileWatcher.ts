import { useEffect } from 'react';
import { fs } from '@/platform';
import type { FileWatchEvent, UnwatchFn } from '@/platform';
import { reportTooLargeToReload } from '@/services/failureReport';
import { fileService, isTooLargeError } from '@/services/fileService';
import { useEditorStore } from '@/stores/editorStore';
import type { Tab } from '@/types';

export const WATCH_DELAY_MS = 2000;

interface Watch {
  /** The tab the events are for; moved to another tab showing the path when the first one stops. */
  tabId: string;
  /** Null while the request is being answered. */
  unwatch: UnwatchFn | null;
  /** The user was told that the file grew too large to reload; not told again until a reload succeeds. */
  toldTooLarge: boolean;
  /** The shell refused it (a file not yet on disk): asked again when a tab of the path changes. */
  refused: boolean;
}

function findTab(id: string): Tab | undefined {
  return useEditorStore.getState().tabs.find((t) => t.id === id);
}

/** The tab with this id, if it still shows this path. */
function tabShowing(id: string, path: string): Tab | undefined {
  const tab = findTab(id);
  return tab && tab.filePath === path ? tab : undefined;
}

function isRemoval(event: FileWatchEvent): boolean {
  const { type } = event;
  return typeof type === 'object' && type !== null && 'remove' in type;
}

/** First tab in strip order for each path that some tab shows. */
function shownPaths(tabs: Tab[]): Map<string, string> {
  const shown = new Map<string, string>();
  for (const tab of tabs) {
    if (tab.filePath && !shown.has(tab.filePath)) shown.set(tab.filePath, tab.id);
  }
  return shown;
}

function reload(watch: Watch, tabId: string, path: string): void {
  fileService.readFile(path).then(
    (text) => {
      watch.toldTooLarge = false;
      // Edits typed while the file was being read win over the disk.
      const tab = tabShowing(tabId, path);
      if (tab && !tab.isDirty) useEditorStore.getState().updateTab(tabId, { content: text, isDirty: false });
    },
    (error) => {
      if (!tabShowing(tabId, path)) return;
      // The file is still there, only past the read limit (the app's own save can put it there):
      // the tab stays tied to it, with the text it holds.
      if (isTooLargeError(error)) {
        if (!watch.toldTooLarge) reportTooLargeToReload(path, error);
        watch.toldTooLarge = true;
        return;
      }
      useEditorStore.getState().updateTab(tabId, { filePath: null });
    },
  );
}

/** The watches of one page: one per path that a tab shows, kept in step by `sync`. */
export function createFileWatcher() {
  const table = new Map<string, Watch>();
  let disposed = false;

  function handle(path: string, watch: Watch, event: FileWatchEvent): void {
    if (table.get(path) !== watch) return;
    const tab = tabShowing(watch.tabId, path);
    if (!tab) return;
    if (isRemoval(event)) {
      useEditorStore.getState().updateTab(tab.id, { filePath: null });
    } else if (!tab.isDirty) {
      reload(watch, tab.id, path);
    }
  }

  function request(path: string, tabId: string): void {
    const watch: Watch = { tabId, unwatch: null, toldTooLarge: false, refused: false };
    table.set(path, watch);
    fs.watch(path, (event) => handle(path, watch, event), {
      delayMs: WATCH_DELAY_MS,
      recursive: false,
    }).then(
      (unwatch) => {
        // Answered after the path stopped being shown (or the watcher went): give it back at once.
        if (disposed || table.get(path) !== watch) release(unwatch);
        else watch.unwatch = unwatch;
      },
      () => {
        if (table.get(path) === watch) watch.refused = true;
      },
    );
  }

  function sync(tabs: Tab[]): void {
    if (disposed) return;
    const shown = shownPaths(tabs);
    const pathOfTab = new Map(tabs.map((t) => [t.id, t.filePath]));
    for (const [path, watch] of table) {
      if (!shown.has(path)) {
        table.delete(path);
        if (watch.unwatch) release(watch.unwatch);
      }
    }
    for (const [path, tabId] of shown) {
      const watch = table.get(path);
      if (!watch) request(path, tabId);
      else if (pathOfTab.get(watch.tabId) !== path) watch.tabId = tabId;
    }
  }

  /**
   * Asks again for the refused watches of paths whose tabs changed: a save may have made the
   * file. Only those: a strip of many missing files must not ask for all of them at every change.
   */
  function retry(changed: Tab[]): void {
    if (disposed) return;
    for (const tab of changed) {
      const watch = tab.filePath ? table.get(tab.filePath) : undefined;
      if (watch?.refused && watch.tabId === tab.id) request(tab.filePath!, tab.id);
    }
  }

  function dispose(): void {
    disposed = true;
    for (const watch of table.values()) if (watch.unwatch) release(watch.unwatch);
    table.clear();
  }

  return { sync, retry, dispose, watchedPaths: () => [...table.keys()] };
}

function release(unwatch: UnwatchFn): void {
  try {
    unwatch();
  } catch {
    // A failed release changes nothing for the page.
  }
}

/** True when both strips show the same paths in the same tabs: typing changes neither. */
function sameFiles(a: Tab[], b: Tab[]): boolean {
  return a === b || (a.length === b.length && a.every((t, i) => t.id === b[i].id && t.filePath === b[i].filePath));
}

/** The tabs of `tabs` that are not the same objects as in `before`, a strip of the same files. */
function changedTabs(tabs: Tab[], before: Tab[]): Tab[] {
  return tabs === before ? [] : tabs.filter((t, i) => t !== before[i]);
}

/** Keeps one file watch for each path an open tab shows, and the tabs in step with their files. */
export function useFileWatcher(): void {
  useEffect(() => {
    const watcher = createFileWatcher();
    watcher.sync(useEditorStore.getState().tabs);
    const unsubscribe = useEditorStore.subscribe((state, previous) => {
      if (!sameFiles(state.tabs, previous.tabs)) watcher.sync(state.tabs);
      else watcher.retry(changedTabs(state.tabs, previous.tabs));
    });
    return () => {
      unsubscribe();
      watcher.dispose();
    };
  }, []);
}
