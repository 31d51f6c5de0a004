import { openNode } from '@/documents/openDocument';
import { recordedPanelWidth } from '@/lib/panelWidth';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import {
  isRecord,
  readActiveId,
  readOrder,
  readTabRestore,
  readTree,
  readView,
} from './workspaceRecord';
import { findFileById } from './snapshot';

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

function closeAllTabs(): void {
  const ids = useEditorStore.getState().tabs.map((t) => t.id);
  for (const id of ids) useEditorStore.getState().closeTab(id);
}

function activate(activeId: string | null): void {
  if (activeId === null) return;
  const { tabs, setActiveTab } = useEditorStore.getState();
  const tab = tabs.find((t) => t.fileId === activeId);
  if (tab) setActiveTab(tab.id);
}

/**
 * Carries a workspace record into the stores: view settings, tree, then the files of
 * `tabs.order` reopened one after another, the active tab and, for a file, its path.
 */
export async function applyWorkspace(record: unknown, path?: string): Promise<void> {
  if (!isRecord(record)) throw new Error('Invalid workspace file: not an object');
  applyView(record.view);
  const tree = readTree(record.tree);
  useWorkspaceStore.getState().loadTree(tree);
  closeAllTabs();
  for (const fileId of readOrder(record.tabs)) {
    const node = findFileById(tree, fileId);
    // The placeholder of a file still being named has no path to reopen.
    if (!node || node.path === '') continue;
    await openNode(node, readTabRestore(record.tabs, node.id));
  }
  activate(readActiveId(record.tabs));
  if (path) useWorkspaceStore.getState().setWorkspacePath(path);
}
