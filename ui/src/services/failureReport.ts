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

/**
 * Tells the user that a file operation failed, with the path and the shell's error text, so that
 * nobody quits believing a document was saved. The message is not waited for.
 */
export function reportFileFailure(action: FailedAction, path: string, error: unknown): void {
  dialog
    .message(failureMessage(action, path, error), { title: 'Penwick', kind: 'error' })
    .catch((shown) => console.error(failureMessage(action, path, error), shown));
}
