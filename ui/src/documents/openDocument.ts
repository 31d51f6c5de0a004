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

/** What reading a tree node's file gave: the tab to show, or why there is none. */
export type NodeRead = { tab: Partial<Tab> } | { error: unknown };

/**
 * Reads a tree node's file for its tab. A file that is not there gives an empty tab, which a
 * save then creates. A file that exists but cannot be read gives no tab (a save would destroy
 * it), only the error to tell the user.
 */
export async function readNode(node: FileNode, restore: TabRestore = {}): Promise<NodeRead> {
  const base = { fileId: node.id, filePath: node.path, isDirty: false };
  try {
    const content = await fileService.readFile(node.path);
    return { tab: { ...base, content, ...restore, selection: null } };
  } catch (error) {
    if (isMissingFileError(error)) return { tab: { ...base, content: '' } };
    return { error };
  }
}

/**
 * Reads a tree node's file into a tab; a file that cannot be read is reported instead. Resolves
 * with the tab's id, or null when none was opened.
 */
export async function openNode(node: FileNode, restore: TabRestore = {}): Promise<string | null> {
  const read = await readNode(node, restore);
  if ('tab' in read) return useEditorStore.getState().addTab(read.tab);
  reportFileFailure('open', node.path, read.error);
  return null;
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
