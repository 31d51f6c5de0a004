import { useState } from 'react';
import type { Tab } from '@/types';
import { useEditorStore, type EditorStoreState } from './editorStore';

/** What the tab strip and the files panel show of a tab: none of it changes while typing. */
export type TabHead = Pick<Tab, 'id' | 'fileId' | 'filePath' | 'isDirty'>;

function sameHead(tab: Tab, head: TabHead): boolean {
  return tab.id === head.id && tab.fileId === head.fileId && tab.filePath === head.filePath && tab.isDirty === head.isDirty;
}

/**
 * A selector of the tabs' heads that returns the array it returned last while no head changed,
 * so that a component using it does not render again on every keystroke, cursor move or scroll.
 */
export function createTabHeadsSelector(): (state: Pick<EditorStoreState, 'tabs'>) => readonly TabHead[] {
  let last: readonly TabHead[] = [];
  return ({ tabs }) => {
    if (tabs.length === last.length && tabs.every((tab, i) => sameHead(tab, last[i]))) return last;
    last = tabs.map(({ id, fileId, filePath, isDirty }) => ({ id, fileId, filePath, isDirty }));
    return last;
  };
}

/** The open tabs' heads, in strip order. */
export function useTabHeads(): readonly TabHead[] {
  const [select] = useState(createTabHeadsSelector);
  return useEditorStore(select);
}

/**
 * A files-tree entry's marks: shown by the active tab, and the first tab of it dirty. Each is a
 * boolean, so a row that reads them draws again only when its own marks change.
 */
export function useFileTabMarks(fileId: string): { isActive: boolean; isDirty: boolean } {
  const isActive = useEditorStore((s) => s.tabs.find((t) => t.id === s.activeTabId)?.fileId === fileId);
  const isDirty = useEditorStore((s) => s.tabs.find((t) => t.fileId === fileId)?.isDirty ?? false);
  return { isActive, isDirty };
}
