import { invoke } from './bridge';

export interface DialogFilter {
  name: string;
  extensions: string[];
}
export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
  multiple?: boolean;
  directory?: boolean;
}
export interface SaveDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
}
export interface MessageDialogOptions {
  title?: string;
  kind?: 'info' | 'warning' | 'error';
  okLabel?: string;
  cancelLabel?: string;
}

/** Asks for one existing file; null when the user cancels. */
export const open = (options: OpenDialogOptions = {}) =>
  invoke<string | string[] | null>('dialog.open', { options });
/** Asks for a path to save to; null when the user cancels. */
export const save = (options: SaveDialogOptions = {}) =>
  invoke<string | null>('dialog.save', { options });
export const ask = (message: string, options: MessageDialogOptions = {}) =>
  invoke<boolean>('dialog.ask', { message, options });
export const message = (text: string, options: MessageDialogOptions = {}) =>
  invoke<null>('dialog.message', { message: text, options });

/**
 * The yes/no question through `window.confirm`, which the dialog service's page script turns into
 * a promise of the answer; resolves true only for an explicit yes.
 */
export async function confirm(question: string): Promise<boolean> {
  const answer: unknown = await (window.confirm as (message: string) => unknown)(question);
  return answer === true;
}
