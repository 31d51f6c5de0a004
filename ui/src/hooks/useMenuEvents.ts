import { openSearchPanel } from '@codemirror/search';
import { redo, undo } from '@codemirror/commands';
import type { EditorView } from '@codemirror/view';
import { useEffect, useRef, type RefObject } from 'react';
import type { EditorHandle } from '@/components/editor/Editor';
import type { FilesPanelHandle } from '@/components/filesPanel/FilesPanel';
import { listen } from '@/platform';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import type { DocumentCommands } from './useDocumentCommands';

export const MENU_EVENT = 'menu-event';

export interface MenuTargets {
  commands: DocumentCommands;
  editorRef: RefObject<EditorHandle | null>;
  filesPanelRef: RefObject<FilesPanelHandle | null>;
  /** The menu's Save Workspace As: the same call as Save Workspace. */
  saveWorkspace: () => Promise<void>;
  showAbout: () => void;
}

function withView(targets: MenuTargets, act: (view: EditorView) => void): void {
  const view = targets.editorRef.current?.view;
  if (view) act(view);
}

function find(targets: MenuTargets): void {
  if (useEditorStore.getState().mode !== 'editor') return;
  withView(targets, (view) => openSearchPanel(view));
}

function newVirtualFolder(targets: MenuTargets): void {
  if (!useWorkspaceStore.getState().filesPanelVisible) return;
  targets.filesPanelRef.current?.triggerNewFolder();
}

const workspace = () => useWorkspaceStore.getState();

/** Menu item id to what it does. Ids not in the table are ignored. */
export function menuActions(t: MenuTargets): Map<string, () => void> {
  const c = t.commands;
  return new Map<string, () => void>([
    ['menu-new-file', c.handleNew],
    ['menu-open-file', c.handleOpen],
    ['menu-save', c.handleSave],
    ['menu-save-as', c.handleSaveAs],
    ['menu-save-all', c.handleSaveAll],
    ['menu-export-pdf', c.handleExportPdf],
    ['menu-toggle-preview', () => useEditorStore.getState().toggleMode()],
    ['menu-toggle-files-panel', () => workspace().setFilesPanelVisible(!workspace().filesPanelVisible)],
    ['menu-word-wrap', () => workspace().setWordWrap(!workspace().wordWrap)],
    ['menu-line-numbers', () => workspace().setLineNumbers(!workspace().lineNumbers)],
    ['menu-save-workspace', c.handleSaveWorkspace],
    ['menu-save-workspace-as', () => void t.saveWorkspace().catch(() => {})],
    ['menu-load-workspace', c.handleLoadWorkspace],
    ['menu-find', () => find(t)],
    ['menu-find-replace', () => find(t)],
    ['menu-undo', () => withView(t, (view) => undo(view))],
    ['menu-redo', () => withView(t, (view) => redo(view))],
    ['menu-new-virtual-folder', () => newVirtualFolder(t)],
    ['menu-shortcuts', c.handleShowShortcuts],
    ['menu-about', () => t.showAbout()],
  ]);
}

/** Runs the menu bar's clicks, relayed by the shell as "menu-event", while the frame is mounted. */
export function useMenuEvents(targets: MenuTargets): void {
  const targetsRef = useRef(targets);
  targetsRef.current = targets;
  useEffect(() => {
    let stopped = false;
    let unlisten: (() => void) | undefined;
    listen<unknown>(MENU_EVENT, ({ payload }) => {
      if (typeof payload !== 'string') return;
      menuActions(targetsRef.current).get(payload)?.();
    }).then(
      (stop) => (stopped ? stop() : (unlisten = stop)),
      () => {},
    );
    return () => {
      stopped = true;
      unlisten?.();
    };
  }, []);
}
