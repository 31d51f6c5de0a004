import type { DocumentCommands } from './documentCommands';

/** The document commands as the toolbar and the keyboard hook take them. */
export interface KeyboardShortcutHandlers {
  onNew: () => void;
  onOpen: () => void;
  onSave: () => void;
  onSaveAs: () => void;
  onSaveAll: () => void;
  onSaveWorkspace: () => void;
  onLoadWorkspace: () => void;
  onShowShortcuts: () => void;
  onExportPdf: () => void;
}

/** The one handler object of the frame: the same functions the menu bar runs. */
export function handlersOf(c: DocumentCommands): KeyboardShortcutHandlers {
  return {
    onNew: c.handleNew,
    onOpen: c.handleOpen,
    onSave: c.handleSave,
    onSaveAs: c.handleSaveAs,
    onSaveAll: c.handleSaveAll,
    onSaveWorkspace: c.handleSaveWorkspace,
    onLoadWorkspace: c.handleLoadWorkspace,
    onShowShortcuts: c.handleShowShortcuts,
    onExportPdf: c.handleExportPdf,
  };
}
