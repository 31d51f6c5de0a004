import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';

// The view switches, each reading the stores at the moment it runs.
const workspace = () => useWorkspaceStore.getState();

export const toggleMode = () => useEditorStore.getState().toggleMode();
export const exitPreview = () => useEditorStore.getState().setMode('editor');
export const toggleFilesPanel = () => workspace().setFilesPanelVisible(!workspace().filesPanelVisible);
export const toggleWordWrap = () => workspace().setWordWrap(!workspace().wordWrap);
export const toggleLineNumbers = () => workspace().setLineNumbers(!workspace().lineNumbers);

/** Makes the N-th tab of the strip (from 1) active; false when the strip has no such tab. */
export function activateTabAt(position: number): boolean {
  const { tabs, setActiveTab } = useEditorStore.getState();
  const tab = tabs[position - 1];
  if (!tab) return false;
  setActiveTab(tab.id);
  return true;
}
