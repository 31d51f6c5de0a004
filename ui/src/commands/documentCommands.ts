import type { MutableRefObject } from 'react';
import { appWindow } from '@/platform';
import { openDocument } from '@/documents/openDocument';
import { exportName } from '@/lib/exportName';
import { dirname, isJsonPath } from '@/lib/paths';
import { exportToPdf } from '@/pdf/exportPdf';
import { reportFileFailure } from '@/services/failureReport';
import { DEFAULT_DOCUMENT_NAME, DEFAULT_JSON_NAME, fileService } from '@/services/fileService';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { Tab } from '@/types';
import type { WorkspaceCommands } from '@/workspace/workspaceCommands';

export { DEFAULT_DOCUMENT_NAME, DEFAULT_JSON_NAME };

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

/** Writes a text and tells the user when that failed; the failure still ends the caller's work. */
async function writeReported(path: string, content: string): Promise<void> {
  try {
    await fileService.saveFile(path, content);
  } catch (error) {
    reportFileFailure('save', path, error);
    throw error;
  }
}

/** Asks for a path, writes the tab's text there and ties the tab to that file's tree node. */
async function saveTabAs(tab: Tab, defaultName: string): Promise<void> {
  const chosen = await fileService.chooseSavePath(defaultName);
  if (!chosen) return;
  await writeReported(chosen, tab.content);
  const fileId = useWorkspaceStore.getState().addFileAtRoot(chosen);
  markWritten(tab.id, tab.content, { filePath: chosen, fileId });
}

async function saveTab(tab: Tab): Promise<void> {
  if (!tab.filePath) return saveTabAs(tab, DEFAULT_DOCUMENT_NAME);
  await writeReported(tab.filePath, tab.content);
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
    // The print dialog proposes the PDF beside the document.
    await exportToPdf(tab.content, name, tab.filePath ? dirname(tab.filePath) : null);
  } catch (error) {
    console.error('Export to PDF failed:', error);
  }
  if (oldTitle !== null) appWindow.setTitle(oldTitle).catch(() => {});
}

async function saveAllTabs(): Promise<void> {
  for (const tab of useEditorStore.getState().tabs) {
    if (!tab.isDirty || !tab.filePath) continue;
    await writeReported(tab.filePath, tab.content);
    markWritten(tab.id, tab.content);
  }
}

async function openChosenFile(): Promise<void> {
  const path = await fileService.chooseOpenPath().catch(() => null);
  if (path === null) return;
  let content: string;
  try {
    content = await fileService.readFile(path);
  } catch (error) {
    reportFileFailure('open', path, error);
    return;
  }
  openDocument(path, content);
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
      // A failed write leaves the tab as it was; the user has been told.
    } finally {
      isSavingRef.current = false;
    }
  };

  return {
    handleNew: () => void useEditorStore.getState().addTab(),
    handleOpen: openChosenFile,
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
