import { reportFileFailure } from '@/services/failureReport';
import { fileService, isMissingFileError } from '@/services/fileService';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode, Tab } from '@/types';

/** Where a reopened tab stood: its cursor and scroll positions. */
export type TabRestore = Partial<Pick<Tab, 'cursor' | 'scrollTop' | 'previewScrollTop'>>;

/** Shows a document read from `path`: its tree node is found or added, then its tab. */
export function openDocument(path: string, content: string): string {
  const fileId = useWorkspaceStore.getState().addFileAtRoot(path);
  return useEditorStore.getState().addTab({ fileId, filePath: path, content, isDirty: false });
}

/**
 * Reads a tree node's file into a tab. A file that is not there opens as an empty tab, which a
 * save then creates. A file that exists but cannot be read opens no tab (a save would destroy
 * it); the user is told instead. Resolves with the tab's id, or null when none was opened.
 */
export async function openNode(node: FileNode, restore: TabRestore = {}): Promise<string | null> {
  const base = { fileId: node.id, filePath: node.path, isDirty: false };
  try {
    const content = await fileService.readFile(node.path);
    return useEditorStore.getState().addTab({ ...base, content, ...restore, selection: null });
  } catch (error) {
    if (isMissingFileError(error)) return useEditorStore.getState().addTab({ ...base, content: '' });
    reportFileFailure('open', node.path, error);
    return null;
  }
}

/** Shows a tree file: activates the first tab that shows its path, else reads it into a tab. */
export async function openTreeFile(node: FileNode): Promise<void> {
  const { tabs, setActiveTab } = useEditorStore.getState();
  const shown = tabs.find((t) => t.filePath === node.path);
  if (shown) {
    setActiveTab(shown.id);
    return;
  }
  await openNode(node);
}
