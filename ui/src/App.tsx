import { useCallback, useMemo, useRef, useState } from 'react';
import { handlersOf } from '@/commands/handlers';
import type { EditorHandle } from '@/components/editor/Editor';
import { EditorArea } from '@/components/editorArea/EditorArea';
import { FilesPanel, type FilesPanelHandle } from '@/components/filesPanel/FilesPanel';
import { Splitter } from '@/components/splitter/Splitter';
import { StatusBar } from '@/components/statusBar/StatusBar';
import { TabBar } from '@/components/tabBar/TabBar';
import { Toolbar } from '@/components/toolbar/Toolbar';
import { AboutModal } from '@/components/dialogs/AboutModal';
import { ShortcutsModal } from '@/components/dialogs/ShortcutsModal';
import { useFileWatcher } from '@/hooks/useFileWatcher';
import { useKeyboardShortcuts } from '@/hooks/useKeyboardShortcuts';
import { openFromPath } from '@/documents/openFromPath';
import { useDocumentCommands } from '@/hooks/useDocumentCommands';
import { useMenuEvents } from '@/hooks/useMenuEvents';
import { useStartup } from '@/hooks/useStartup';
import { useThemeAttribute } from '@/hooks/useThemeAttribute';
import { useWindowTitle } from '@/hooks/useWindowTitle';
import { useWorkspace } from '@/hooks/useWorkspace';
import { clampPanelWidth, MIN_PANEL_WIDTH } from '@/lib/panelWidth';
import { useWorkspaceStore } from '@/stores/workspaceStore';

/** The splitter's drag: the store's current width plus the movement, clamped to the bounds. */
function handleResize(dx: number): void {
  const { filesPanelWidth, setFilesPanelWidth } = useWorkspaceStore.getState();
  setFilesPanelWidth(clampPanelWidth(filesPanelWidth + dx, window.innerWidth));
}

export default function App() {
  const editorRef = useRef<EditorHandle | null>(null);
  const filesPanelRef = useRef<FilesPanelHandle | null>(null);
  const isSavingRef = useRef(false);
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const showShortcuts = useCallback(() => setShortcutsOpen(true), []);
  const showAbout = useCallback(() => setAboutOpen(true), []);
  const onEditorRef = useCallback((handle: EditorHandle | null) => {
    editorRef.current = handle;
  }, []);
  const filesPanelVisible = useWorkspaceStore((s) => s.filesPanelVisible);
  const filesPanelWidth = useWorkspaceStore((s) => s.filesPanelWidth);

  useThemeAttribute();
  useWindowTitle();
  useFileWatcher();

  // ---- Page hooks, wired in by their modules ------------------------------------------------
  const workspaceCommands = useWorkspace();
  const documentCommands = useDocumentCommands({
    isSavingRef,
    workspace: workspaceCommands,
    showShortcuts,
  });
  useMenuEvents({ commands: documentCommands, editorRef, filesPanelRef, showAbout });
  useStartup(workspaceCommands.restoreSession, openFromPath);
  // The toolbar and the keyboard hook take the same handlers as the menu bar, made once.
  const handlers = useMemo(() => handlersOf(documentCommands), [documentCommands]);
  useKeyboardShortcuts(handlers);
  // ---------------------------------------------------------------------------------------------

  return (
    <div className="flex flex-col w-screen h-screen overflow-hidden bg-[var(--color-base)] text-[var(--color-text)]">
      <Toolbar editorRef={editorRef} {...handlers} />
      <TabBar />
      <div className="flex flex-1 min-h-0 overflow-hidden">
        {filesPanelVisible && (
          <>
            <FilesPanel
              ref={filesPanelRef}
              className="shrink-0"
              style={{ width: filesPanelWidth, minWidth: MIN_PANEL_WIDTH }}
            />
            <Splitter onResize={handleResize} />
          </>
        )}
        <EditorArea className="flex-1" onEditorRef={onEditorRef} />
      </div>
      <StatusBar />
      {shortcutsOpen && <ShortcutsModal onClose={() => setShortcutsOpen(false)} />}
      {aboutOpen && <AboutModal onClose={() => setAboutOpen(false)} />}
    </div>
  );
}
