// Placeholder until the toolbar is built: holds the toolbar's place and props in the frame.
import type { RefObject } from 'react';
import type { EditorHandle } from '@/components/editor/Editor';
import { ThemeToggle } from '@/components/themeToggle/ThemeToggle';

export interface ToolbarProps {
  editorRef: RefObject<EditorHandle | null>;
  onNew: () => void;
  onOpen: () => void;
  onSave: () => void;
  onSaveAll: () => void;
  onSaveWorkspace: () => void;
  onLoadWorkspace: () => void;
  onExportPdf: () => void;
}

export function Toolbar(_props: ToolbarProps) {
  return (
    <div
      data-testid="toolbar"
      className="flex items-center gap-0.5 px-2 h-9 bg-[var(--color-toolbar-bg)] border-b border-[var(--color-border)] shrink-0 select-none"
    >
      <div className="flex-1" />
      <ThemeToggle />
    </div>
  );
}
