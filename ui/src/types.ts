/** Cursor position as [line, column], both counted from 0 in UTF-16 code units. */
export type CursorPosition = [line: number, column: number];

export type Mode = 'editor' | 'preview';
export type Theme = 'light' | 'dark';

/** One open document in the tab strip. */
export interface Tab {
  id: string;
  /** Id of the files-tree node the tab shows; a fresh untitled tab has one that matches no node. */
  fileId: string;
  content: string;
  filePath: string | null;
  isDirty: boolean;
  cursor: CursorPosition;
  /** Document offset of the line block at the top of the editor view (not pixels). */
  scrollTop: number;
  /** Preview scroll offset in pixels. */
  previewScrollTop: number;
  selection: null;
}

export interface FileNode {
  type: 'file';
  id: string;
  /** Absolute path, or '' for the placeholder of a file being named in a folder. */
  path: string;
  isMissing?: boolean;
}

/** A virtual folder: lives only in the files panel and workspace files, holds files only. */
export interface FolderNode {
  type: 'folder';
  id: string;
  name: string;
  expanded: boolean;
  children: FileNode[];
}

export type TreeNode = FileNode | FolderNode;

export interface MoveTarget {
  /** Target folder, or null for the root list. */
  folderId: string | null;
  /** Position in the target list, counted after the moved node has been taken out. */
  index: number;
}

export interface RemoveNodeOptions {
  moveChildrenToRoot?: boolean;
}
