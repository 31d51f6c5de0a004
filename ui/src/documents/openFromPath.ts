import { fileService } from '@/services/fileService';
import { WORKSPACE_EXTENSION } from '@/workspace/workspaceFile';
import { loadWorkspace } from '@/workspace/workspaceCommands';
import { openDocument } from './openDocument';

/** Opens a path handed over by the system: a workspace file is loaded, anything else shown in a tab. */
export async function openFromPath(path: string): Promise<void> {
  if (path.endsWith(WORKSPACE_EXTENSION)) {
    await loadWorkspace(path);
    return;
  }
  const content = await fileService.readFile(path);
  openDocument(path, content);
}
