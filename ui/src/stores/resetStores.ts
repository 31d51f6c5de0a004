import { useEditorStore } from './editorStore';
import { useUpdateStore } from './updateStore';
import { useWorkspaceStore } from './workspaceStore';

/** Puts every store back to its state at page load (for tests). */
export function resetStores(): void {
  useEditorStore.setState(useEditorStore.getInitialState(), true);
  useWorkspaceStore.setState(useWorkspaceStore.getInitialState(), true);
  useUpdateStore.setState(useUpdateStore.getInitialState(), true);
}
