import { useRef, useState, type MutableRefObject } from 'react';
import { appWindow } from '@/platform';
import { openDocument } from '@/documents/openDocument';
import { exportName } from '@/lib/exportName';
import { isJsonPath } from '@/lib/paths';
import { exportToPdf } from '@/pdf/exportPdf';
import { fileService } from '@/services/fileService';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { Tab } from '@/types';
import type { WorkspaceCommands } from '@/workspace/workspaceCommands';

export const DEFAULT_DOCUMENT_NAME = 'untitled.md';
export const DEFAULT_JSON_NAME = 'untitled.json';

/** The handlers shared by the menu bar, the toolbar and the keyboard; none takes arguments. */
export interface DocumentCommands {
  handleNew: () => void;
  handleOpen: () => Promise<void>;
  handleSave: () => Promise<void>;
  handleSaveAs: () => Promise<void>;
  handleSaveAll: () => Promise<void>;
  handleExportPdf: () => Promise<void>;
  handleSaveWorkspace: () => Promise<void>;
  handleLoadWorkspace: () => Promise<void>;
  handleShowShortcuts: () => void;
}

export interface DocumentCommandDeps {
  isSavingRef: MutableRefObject<boolean>;
  workspace: Pick<WorkspaceCommands, 'saveWorkspace' | 'loadWorkspace'>;
  showShortcuts: () => void;
}

/** The tab whose id is `activeTabId` right now; no fallback to another tab. */
function activeTab(): Tab | undefined {
  const { tabs, activeTabId } = useEditorStore.getState();
  return tabs.find((t) => t.id === activeTabId);
}

/**
 * Marks a tab written. Text typed while the write ran is not on disk, so the tab stays dirty
 * unless its text is still the text that was written.
 */
function markWritten(tabId: string, written: string, fields: Partial<Tab> = {}): void {
  const tab = useEditorStore.getState().tabs.find((t) => t.id === tabId);
  if (!tab) return;
  useEditorStore.getState().updateTab(tabId, { ...fields, isDirty: tab.content !== written });
}

/** Asks for a path, writes the tab's text there and ties the tab to that file's tree node. */
async function saveTabAs(tab: Tab, defaultName: string): Promise<void> {
  const chosen = await fileService.saveFileAs(tab.content, defaultName);
  if (!chosen) return;
  const fileId = useWorkspaceStore.getState().addFileAtRoot(chosen);
  markWritten(tab.id, tab.content, { filePath: chosen, fileId });
}

async function saveTab(tab: Tab): Promise<void> {
  if (!tab.filePath) return saveTabAs(tab, DEFAULT_DOCUMENT_NAME);
  await fileService.saveFile(tab.filePath, tab.content);
  markWritten(tab.id, tab.content);
}

async function exportActiveTab(): Promise<void> {
  const tab = activeTab();
  if (!tab) return;
  const name = exportName(tab.filePath);
  let oldTitle: string | null = null;
  try {
    oldTitle = await appWindow.getTitle();
  } catch {
    // The export goes on; there is simply no title to put back.
  }
  await appWindow.setTitle(name).catch(() => {});
  try {
    await exportToPdf(tab.content, name);
  } catch (error) {
    console.error('Export to PDF failed:', error);
  }
  if (oldTitle !== null) appWindow.setTitle(oldTitle).catch(() => {});
}

async function saveAllTabs(): Promise<void> {
  for (const tab of useEditorStore.getState().tabs) {
    if (!tab.isDirty || !tab.filePath) continue;
    await fileService.saveFile(tab.filePath, tab.content);
    markWritten(tab.id, tab.content);
  }
}

const ignore = () => undefined;
const dropFailure = (work: Promise<unknown>): Promise<void> => work.then(ignore, ignore);

export function createDocumentCommands(deps: DocumentCommandDeps): DocumentCommands {
  const { isSavingRef, workspace } = deps;

  // One save or save-as at a time: a request while one runs is dropped, not queued.
  const guarded = async (work: (tab: Tab) => Promise<void>) => {
    if (isSavingRef.current) return;
    isSavingRef.current = true;
    try {
      const tab = activeTab();
      if (tab) await work(tab);
    } catch {
      // A failed write leaves the tab as it was; nothing is reported.
    } finally {
      isSavingRef.current = false;
    }
  };

  return {
    handleNew: () => void useEditorStore.getState().addTab(),
    handleOpen: async () => {
      const opened = await fileService.openFile().catch(() => null);
      if (opened) openDocument(opened.path, opened.content);
    },
    handleSave: () => guarded(saveTab),
    handleSaveAs: () =>
      guarded((tab) => saveTabAs(tab, isJsonPath(tab.filePath) ? DEFAULT_JSON_NAME : DEFAULT_DOCUMENT_NAME)),
    handleSaveAll: () => dropFailure(saveAllTabs()),
    handleExportPdf: exportActiveTab,
    handleSaveWorkspace: () => dropFailure(workspace.saveWorkspace()),
    handleLoadWorkspace: () => dropFailure(workspace.loadWorkspace()),
    handleShowShortcuts: () => deps.showShortcuts(),
  };
}

/** The frame's document commands, made once: each handler keeps its identity for the frame's life. */
export function useDocumentCommands(deps: DocumentCommandDeps): DocumentCommands {
  const latest = useRef(deps);
  latest.current = deps;
  const [commands] = useState(() =>
    createDocumentCommands({
      isSavingRef: deps.isSavingRef,
      workspace: {
        saveWorkspace: (path) => latest.current.workspace.saveWorkspace(path),
        loadWorkspace: (path) => latest.current.workspace.loadWorkspace(path),
      },
      showShortcuts: () => latest.current.showShortcuts(),
    }),
  );
  return commands;
}
