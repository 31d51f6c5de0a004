import { dialog, opener } from '@/platform';
import { shortened, SHOWN_NAME_CHARS } from '@/lib/shownText';
import { dropTarget, findNodeById, findRootFolder } from '@/lib/tree';
import { reportFileFailure } from '@/services/failureReport';
import { fileService } from '@/services/fileService';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { FileNode } from '@/types';

// What the files panel and its context menu do to the files tree, each reading the stores at the
// moment it runs. Nothing here creates, moves or deletes a file on disk except the rename.

export const NEW_FOLDER_NAME = 'New Folder';

const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();

/** The question asked before a folder that holds files is removed. */
export const moveToRootQuestion = (folderName: string) =>
  `"${shortened(folderName, SHOWN_NAME_CHARS)}" contains files. Move them to root?`;

/** The answer to the yes/no question; a question that cannot be asked answers null. */
async function ask(question: string): Promise<boolean | null> {
  try {
    return await dialog.confirm(question);
  } catch {
    return null;
  }
}

function closeFirstTab(matches: (tab: { fileId: string; filePath: string | null }) => boolean): void {
  const tab = editor().tabs.find(matches);
  if (tab) editor().closeTab(tab.id);
}

/**
 * Delete or Backspace on the selected entry, looked up among the root entries only. Resolves
 * true when the entry was dealt with (the selection then ends), false when the user kept it.
 */
export async function removeSelectedEntry(id: string): Promise<boolean> {
  const root = workspace().tree.find((n) => n.id === id);
  if (root?.type === 'folder' && root.children.length > 0) {
    if ((await ask(moveToRootQuestion(root.name))) !== true) return false;
    workspace().removeNode(id, { moveChildrenToRoot: true });
    return true;
  }
  if (root?.type !== 'folder') closeFirstTab((t) => t.fileId === id);
  workspace().removeNode(id);
  return true;
}

/** "Remove Folder": the tabs of its files close first; files stay in the panel only on a yes. */
export async function removeFolderFromMenu(folderId: string): Promise<void> {
  const folder = findRootFolder(workspace().tree, folderId);
  if (!folder) return;
  for (const file of folder.children) closeFirstTab((t) => t.filePath === file.path);
  if (folder.children.length === 0) {
    workspace().removeNode(folderId);
    return;
  }
  const answer = await ask(moveToRootQuestion(folder.name));
  if (answer === null) return;
  workspace().removeNode(folderId, { moveChildrenToRoot: answer });
}

/** "Remove from Panel": the tab showing the entry's path closes, whatever its `fileId`. */
export function removeFileFromPanel(nodeId: string): void {
  const node = findNodeById(workspace().tree, nodeId);
  if (node?.type !== 'file') return;
  closeFirstTab((t) => t.filePath === node.path);
  workspace().removeNode(nodeId);
}

/** "Move to": the file goes to the end of that folder. */
export function moveFileToFolder(nodeId: string, folderId: string): void {
  const folder = findRootFolder(workspace().tree, folderId);
  if (!folder || !findNodeById(workspace().tree, nodeId)) return;
  try {
    workspace().moveNode(nodeId, { folderId, index: folder.children.length });
  } catch {
    // A move the store refuses leaves the tree as it was.
  }
}

/** "New File in Folder": an entry with an empty path at the end of the folder, at most one. */
export function addUntitledToFolder(folderId: string): void {
  if (!findRootFolder(workspace().tree, folderId)) return;
  workspace().addFileToFolder(folderId, '');
}

export const addNewFolder = (): string => workspace().addVirtualFolder(NEW_FOLDER_NAME);

/** Shows the file in the desktop's file manager; every failure is ignored. */
export async function revealFile(path: string): Promise<void> {
  try {
    await opener.revealItemInDir([path]);
  } catch {
    // A missing file or a refused request shows nothing.
  }
}

/**
 * Renames an entry's file on disk, then its entry and the tab that showed the old path. A
 * failure (an existing file at the new path among them) changes neither and tells the user.
 */
export async function renameTreeFile(node: FileNode, newPath: string): Promise<void> {
  try {
    await fileService.renameFileOnDisk(node.path, newPath);
  } catch (error) {
    console.error('Failed to rename file:', error);
    reportFileFailure('rename', node.path, error);
    return;
  }
  workspace().renameFile(node.id, newPath);
  const tab = editor().tabs.find((t) => t.filePath === node.path);
  if (tab) editor().updateTab(tab.id, { filePath: newPath });
}

/** The end of a row's drag: the drop rule on the tree as drawn, then the store's move. */
export function dropTreeRow(activeId: string, overId: string | null): void {
  const target = dropTarget(workspace().tree, activeId, overId);
  if (!target) return;
  try {
    workspace().moveNode(activeId, target);
  } catch {
    // "Folders cannot be nested…" or a folder that is gone: the tree stays as it was.
  }
}
