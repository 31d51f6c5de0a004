import type { RefObject } from 'react';
import type { EditorHandle } from '@/components/editor/Editor';
import type { FilesPanelHandle } from '@/components/filesPanel/FilesPanel';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { DocumentCommands } from './documentCommands';
import { findCommand, redoCommand, runOnView, undoCommand } from './editorCommands';
import { editFocusedField } from './fieldEditing';
import { toggleFilesPanel, toggleLineNumbers, toggleMode, toggleWordWrap } from './viewCommands';

export interface MenuTargets {
  commands: DocumentCommands;
  editorRef: RefObject<EditorHandle | null>;
  filesPanelRef: RefObject<FilesPanelHandle | null>;
  showAbout: () => void;
}

/** A new virtual folder, named at once in the panel; nothing while the panel is hidden. */
function newVirtualFolder(filesPanelRef: RefObject<FilesPanelHandle | null>): void {
  if (!useWorkspaceStore.getState().filesPanelVisible) return;
  filesPanelRef.current?.triggerNewFolder();
}

/** Menu item id to what it does. Ids not in the table are ignored. */
export function menuActions(t: MenuTargets): Map<string, () => void> {
  const c = t.commands;
  const onView = (command: Parameters<typeof runOnView>[1]) => () => void runOnView(t.editorRef, command);
  return new Map<string, () => void>([
    ['menu-new-file', c.handleNew],
    ['menu-open-file', c.handleOpen],
    ['menu-save', c.handleSave],
    ['menu-save-as', c.handleSaveAs],
    ['menu-save-all', c.handleSaveAll],
    ['menu-export-pdf', c.handleExportPdf],
    ['menu-toggle-preview', toggleMode],
    ['menu-toggle-files-panel', toggleFilesPanel],
    ['menu-word-wrap', toggleWordWrap],
    ['menu-line-numbers', toggleLineNumbers],
    ['menu-save-workspace', c.handleSaveWorkspace],
    // Save Workspace As writes to the open workspace without asking, as Save Workspace does.
    ['menu-save-workspace-as', c.handleSaveWorkspace],
    ['menu-load-workspace', c.handleLoadWorkspace],
    ['menu-find', onView(findCommand)],
    ['menu-find-replace', onView(findCommand)],
    // A text field of the page that has the focus undoes its own typing, not the document.
    ['menu-undo', () => editFocusedField('undo') || runOnView(t.editorRef, undoCommand)],
    ['menu-redo', () => editFocusedField('redo') || runOnView(t.editorRef, redoCommand)],
    ['menu-new-virtual-folder', () => newVirtualFolder(t.filesPanelRef)],
    ['menu-shortcuts', c.handleShowShortcuts],
    ['menu-about', () => t.showAbout()],
  ]);
}
