import { isJsonPath } from '@/lib/paths';
import type { Mode, Tab } from '@/types';

/** What decides whether the controls can act: the mode and the current document. */
export interface DocumentState {
  mode: Mode;
  tab: Pick<Tab, 'filePath' | 'isDirty'> | undefined;
}

/** Formatting, undo and redo act only on a Markdown document shown in the editor. */
export function canFormat({ mode, tab }: DocumentState): boolean {
  return mode !== 'preview' && !isJsonPath(tab?.filePath ?? null);
}

/** Save has nothing to do for a saved file without changes; an untitled tab can always be saved. */
export function canSave({ tab }: DocumentState): boolean {
  return !tab || tab.filePath === null || tab.isDirty;
}
