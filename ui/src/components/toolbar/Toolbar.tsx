import { useState } from 'react';
import { canFormat, canSave } from '@/commands/availability';
import { runOnView } from '@/commands/editorCommands';
import { ThemeToggle } from '@/components/themeToggle/ThemeToggle';
import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { InsertUrlDialog } from './InsertUrlDialog';
import { initialUrl, insertUrlCommand, type InsertUrlRequest, type InsertUrlType } from './insertUrl';
import { ToolbarButton } from './ToolbarButton';
import { toolbarItems, type ToolbarItem, type ToolbarProps, type ToolbarState } from './toolbarItems';
import { ToolbarSeparator } from './ToolbarSeparator';

function useToolbarState(): ToolbarState {
  const mode = useEditorStore((s) => s.mode);
  const filePath = useEditorStore((s) => selectActiveTab(s).filePath);
  const isDirty = useEditorStore((s) => selectActiveTab(s).isDirty);
  const filesPanelVisible = useWorkspaceStore((s) => s.filesPanelVisible);
  const wordWrap = useWorkspaceStore((s) => s.wordWrap);
  const current = { mode, tab: { filePath, isDirty } };
  return { mode, canFormat: canFormat(current), canSave: canSave(current), filesPanelVisible, wordWrap };
}

function renderItem(item: ToolbarItem, index: number) {
  if (item.kind === 'separator') return <ToolbarSeparator key={index} />;
  if (item.kind === 'spacer') return <div key={index} className="flex-1" />;
  const { kind: _button, ...button } = item;
  return <ToolbarButton key={index} {...button} />;
}

export function Toolbar(props: ToolbarProps) {
  const [request, setRequest] = useState<InsertUrlRequest | null>(null);
  const [url, setUrl] = useState('');

  const openInsertDialog = (type: InsertUrlType) => {
    setUrl(initialUrl(type));
    setRequest({ type });
  };
  const insert = () => {
    const command = request && insertUrlCommand(request.type, url);
    if (command) runOnView(props.editorRef, command);
    setRequest(null);
  };

  const items = toolbarItems(useToolbarState(), { ...props, openInsertDialog });
  return (
    <div
      data-testid="toolbar"
      className="flex items-center gap-0.5 px-2 h-9 bg-[var(--color-toolbar-bg)] border-b border-[var(--color-border)] shrink-0 select-none"
    >
      {items.map(renderItem)}
      <ThemeToggle />
      {request && (
        <InsertUrlDialog
          type={request.type}
          url={url}
          onUrlChange={setUrl}
          onInsert={insert}
          onClose={() => setRequest(null)}
        />
      )}
    </div>
  );
}
