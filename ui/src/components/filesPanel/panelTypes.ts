import type { MouseEvent } from 'react';
import type { FileNode } from '@/types';
import type { ContextMenuTarget } from './menuItems';

/** What the rows call back into the panel; the same functions for the panel's whole life. */
export interface PanelCallbacks {
  openFileNode: (node: FileNode) => void;
  /** A left click on a folder row: Delete and Backspace act on what was clicked last. */
  selectFolder: (folderId: string) => void;
  openContextMenu: (event: MouseEvent, nodeId: string, nodeType: ContextMenuTarget['nodeType']) => void;
  commitFileRename: (node: FileNode, newPath: string) => void;
  cancelRename: () => void;
}
