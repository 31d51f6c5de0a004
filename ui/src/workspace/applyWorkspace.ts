import { recordedPanelWidth } from '@/lib/panelWidth';
import { reportOpenFailures } from '@/services/failureReport';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { reopenTabs } from './reopenTabs';
import { isRecord, readActiveId, readTree, readView } from './workspaceRecord';

function applyView(view: unknown): void {
  const v = readView(view);
  const workspace = useWorkspaceStore.getState();
  const editor = useEditorStore.getState();
  if (v.filesPanelVisible !== undefined) workspace.setFilesPanelVisible(v.filesPanelVisible);
  // Only a width that would crowd out the editor (and the splitter with it) is cut.
  if (v.filesPanelWidth !== undefined) {
    workspace.setFilesPanelWidth(recordedPanelWidth(v.filesPanelWidth, window.innerWidth));
  }
  if (v.mode !== undefined) editor.setMode(v.mode);
  if (v.wordWrap !== undefined) workspace.setWordWrap(v.wordWrap);
  if (v.lineNumbers !== undefined) workspace.setLineNumbers(v.lineNumbers);
  if (v.autoSave !== undefined) workspace.setAutoSave(v.autoSave);
  if (v.previewZoom !== undefined) editor.setPreviewZoom(v.previewZoom);
}

function activate(activeId: string | null): void {
  if (activeId === null) return;
  const { tabs, setActiveTab } = useEditorStore.getState();
  const tab = tabs.find((t) => t.fileId === activeId);
  if (tab) setActiveTab(tab.id);
}

/**
 * Carries a workspace record into the stores: view settings, tree, then the files of
 * `tabs.order` reopened one after another, the active tab and, for a file, its path. The files
 * that could not be opened are told of in one message at the end.
 */
export async function applyWorkspace(record: unknown, path?: string): Promise<void> {
  if (!isRecord(record)) throw new Error('Invalid workspace file: not an object');
  applyView(record.view);
  const tree = readTree(record.tree);
  useWorkspaceStore.getState().loadTree(tree);
  useEditorStore.getState().closeAllTabs();
  reportOpenFailures(await reopenTabs(tree, record.tabs));
  activate(readActiveId(record.tabs));
  if (path) useWorkspaceStore.getState().setWorkspacePath(path);
}
