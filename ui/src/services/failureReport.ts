import { dialog } from '@/platform';
import { errorText } from './fileService';

export type FailedAction = 'open' | 'save' | 'rename';

const headings: Record<FailedAction, string> = {
  open: 'Could not open',
  save: 'Could not save',
  rename: 'Could not rename',
};

/** The text of the message shown when a file could not be opened, saved or renamed. */
export function failureMessage(action: FailedAction, path: string, error: unknown): string {
  return `${headings[action]} ${path}\n\n${errorText(error)}`;
}

/** The text of the message shown when a file that a tab shows has grown past the read limit. */
export function tooLargeToReloadMessage(path: string, error: unknown): string {
  return `${path} is now too large to reload from disk.\n\n${errorText(error)}\n\nThe tab keeps its text and its file.`;
}

/** Shows an error message without waiting for it; one that cannot be shown goes to the console. */
function showError(text: string): void {
  dialog.message(text, { title: 'Penwick', kind: 'error' }).catch((shown) => console.error(text, shown));
}

/**
 * Tells the user that a file operation failed, with the path and the shell's error text, so that
 * nobody quits believing a document was saved. The message is not waited for.
 */
export function reportFileFailure(action: FailedAction, path: string, error: unknown): void {
  showError(failureMessage(action, path, error));
}

/** Tells the user that a tab's file can no longer be reloaded because of its size. */
export function reportTooLargeToReload(path: string, error: unknown): void {
  showError(tooLargeToReloadMessage(path, error));
}
