import { fileService } from '@/services/fileService';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { WORKSPACE_EXTENSION } from '@/workspace/workspaceFile';
import { loadWorkspace } from '@/workspace/workspaceCommands';

/** Shows a document read from `path`: its tree node is found or added, then its tab. */
export function openDocument(path: string, content: string): string {
  const fileId = useWorkspaceStore.getState().addFileAtRoot(path);
  return useEditorStore.getState().addTab({ fileId, filePath: path, content, isDirty: false });
}

/** Opens a path handed over by the system: a workspace file is loaded, anything else shown in a tab. */
export async function openFromPath(path: string): Promise<void> {
  if (path.endsWith(WORKSPACE_EXTENSION)) {
    await loadWorkspace(path);
    return;
  }
  const content = await fileService.readFile(path);
  openDocument(path, content);
}
