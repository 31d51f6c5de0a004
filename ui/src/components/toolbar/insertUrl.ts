import type { ViewCommand } from '@/commands/editorCommands';
import { insertImage, insertLink } from '@/components/editor/formatting';

export type InsertUrlType = 'link' | 'image';

/** The address the insert dialog is asking for. */
export interface InsertUrlRequest {
  type: InsertUrlType;
}

/** What the dialog's field holds when it opens. */
export const initialUrl = (type: InsertUrlType) => (type === 'link' ? 'https://' : '');

/** The editor command for a typed address: null when the address is blank. */
export function insertUrlCommand(type: InsertUrlType, typed: string): ViewCommand | null {
  const url = typed.trim();
  if (!url) return null;
  return type === 'link' ? (view) => insertLink(view, url) : (view) => insertImage(view, url);
}
