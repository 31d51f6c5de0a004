import type { RefObject } from 'react';
import {
  Bold,
  Code,
  CodeXml,
  Download,
  Eye,
  FileDown,
  FilePlus,
  FolderOpen,
  Heading1,
  Heading2,
  Heading3,
  Image,
  Italic,
  Link,
  List,
  ListOrdered,
  Minus,
  PanelLeft,
  Quote,
  Redo2,
  Save,
  SaveAll,
  Strikethrough,
  Table,
  Undo2,
  Upload,
  WrapText,
  type LucideIcon,
} from 'lucide-react';
import { redoCommand, runOnView, undoCommand, type ViewCommand } from '@/commands/editorCommands';
import type { KeyboardShortcutHandlers } from '@/commands/handlers';
import { KEYS, withKeys } from '@/commands/keys';
import { toggleFilesPanel, toggleMode, toggleWordWrap } from '@/commands/viewCommands';
import {
  formatBlockquote,
  formatBold,
  formatBulletList,
  formatHeading,
  formatInlineCode,
  formatItalic,
  formatNumberedList,
  formatStrikethrough,
  insertCodeBlock,
  insertHorizontalRule,
  insertTable,
} from '@/components/editor/formatting';
import type { EditorHandle } from '@/components/editor/Editor';
import type { Mode } from '@/types';
import type { InsertUrlType } from './insertUrl';

export interface ToolbarButtonItem {
  kind: 'button';
  icon: LucideIcon;
  title: string;
  onClick: () => void;
  disabled: boolean;
  active?: boolean;
}

export type ToolbarItem = ToolbarButtonItem | { kind: 'separator' } | { kind: 'spacer' };

/** What the frame hands the toolbar: the editor and the document commands. */
export interface ToolbarProps
  extends Pick<
    KeyboardShortcutHandlers,
    'onNew' | 'onOpen' | 'onSave' | 'onSaveAll' | 'onSaveWorkspace' | 'onLoadWorkspace' | 'onExportPdf'
  > {
  editorRef: RefObject<EditorHandle | null>;
}

/** What the buttons' titles, disabled and pressed states follow, read from the stores. */
export interface ToolbarState {
  mode: Mode;
  canFormat: boolean;
  canSave: boolean;
  filesPanelVisible: boolean;
  wordWrap: boolean;
}

/** What the buttons run: the frame's document commands, the editor, the insert dialog. */
export interface ToolbarActions extends ToolbarProps {
  openInsertDialog: (type: InsertUrlType) => void;
}

const SEPARATOR: ToolbarItem = { kind: 'separator' };
const SPACER: ToolbarItem = { kind: 'spacer' };

const button = (icon: LucideIcon, title: string, onClick: () => void, disabled = false): ToolbarItem => ({
  kind: 'button',
  icon,
  title,
  onClick,
  disabled,
});

const toggle = (icon: LucideIcon, title: string, onClick: () => void, active: boolean): ToolbarItem => ({
  kind: 'button',
  icon,
  title,
  onClick,
  disabled: false,
  active,
});

/** The toolbar's controls from left to right (the theme switch follows them). */
export function toolbarItems(state: ToolbarState, actions: ToolbarActions): ToolbarItem[] {
  const noFormat = !state.canFormat;
  const onView = (icon: LucideIcon, title: string, command: ViewCommand) =>
    button(icon, title, () => void runOnView(actions.editorRef, command), noFormat);
  const modeTitle = state.mode === 'preview' ? 'Editor mode' : 'Preview mode';

  return [
    button(FilePlus, withKeys('New File', KEYS.newFile), actions.onNew),
    button(FolderOpen, withKeys('Open File', KEYS.openFile), actions.onOpen),
    button(Save, withKeys('Save', KEYS.save), actions.onSave, !state.canSave),
    button(SaveAll, withKeys('Save All', KEYS.saveAll), actions.onSaveAll),
    button(FileDown, withKeys('Export to PDF', KEYS.exportPdf), actions.onExportPdf),
    SEPARATOR,
    button(Download, withKeys('Save Workspace', KEYS.saveWorkspace), actions.onSaveWorkspace),
    button(Upload, withKeys('Load Workspace', KEYS.loadWorkspace), actions.onLoadWorkspace),
    SEPARATOR,
    onView(Undo2, withKeys('Undo', KEYS.undo), undoCommand),
    onView(Redo2, withKeys('Redo', KEYS.redo), redoCommand),
    SEPARATOR,
    SEPARATOR,
    onView(Bold, withKeys('Bold', KEYS.bold), formatBold),
    onView(Italic, withKeys('Italic', KEYS.italic), formatItalic),
    onView(Strikethrough, 'Strikethrough', formatStrikethrough),
    onView(Code, withKeys('Inline Code', KEYS.inlineCode), formatInlineCode),
    SEPARATOR,
    onView(Heading1, 'Heading 1', (view) => formatHeading(view, 1)),
    onView(Heading2, 'Heading 2', (view) => formatHeading(view, 2)),
    onView(Heading3, 'Heading 3', (view) => formatHeading(view, 3)),
    onView(List, 'Bullet List', formatBulletList),
    onView(ListOrdered, 'Numbered List', formatNumberedList),
    onView(Quote, 'Blockquote', formatBlockquote),
    onView(CodeXml, 'Code Block', insertCodeBlock),
    SEPARATOR,
    button(Link, 'Insert Link', () => actions.openInsertDialog('link'), noFormat),
    button(Image, 'Insert Image', () => actions.openInsertDialog('image'), noFormat),
    onView(Table, 'Insert Table', insertTable),
    onView(Minus, 'Horizontal Rule', insertHorizontalRule),
    SEPARATOR,
    SPACER,
    toggle(Eye, withKeys(modeTitle, KEYS.togglePreview), toggleMode, state.mode === 'preview'),
    toggle(PanelLeft, withKeys('Toggle Files Panel', KEYS.toggleFilesPanel), toggleFilesPanel, state.filesPanelVisible),
    toggle(WrapText, 'Toggle Word Wrap', toggleWordWrap, state.wordWrap),
  ];
}
