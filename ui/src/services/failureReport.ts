import { dialog } from '@/platform';
import { shortened } from '@/lib/shownText';
import { errorText } from './fileService';

export type FailedAction = 'open' | 'save' | 'rename';

/** A file that could not be opened, and why. */
export interface OpenFailure {
  path: string;
  error: unknown;
}

const headings: Record<FailedAction, string> = {
  open: 'Could not open',
  save: 'Could not save',
  rename: 'Could not rename',
};

/** How much of a path a message shows: its start and its end, so the file's name stays. */
export const SHOWN_PATH_CHARS = 120;
/** How much of an error text a message shows. */
export const SHOWN_REASON_CHARS = 300;
/** How many failures of one load a message names; the rest are counted. */
export const NAMED_FAILURES = 5;

const shownPath = (path: string) => shortened(path, SHOWN_PATH_CHARS);
const shownReason = (error: unknown) => shortened(errorText(error), SHOWN_REASON_CHARS);

/** The text of the message shown when a file could not be opened, saved or renamed. */
export function failureMessage(action: FailedAction, path: string, error: unknown): string {
  return `${headings[action]} ${shownPath(path)}\n\n${shownReason(error)}`;
}

/** One message for every file that one load could not open: the first few by name, then a count. */
export function openFailuresMessage(failures: readonly OpenFailure[]): string {
  if (failures.length === 1) return failureMessage('open', failures[0].path, failures[0].error);
  const named = failures.slice(0, NAMED_FAILURES).map((f) => `${shownPath(f.path)}\n${shownReason(f.error)}`);
  const more = failures.length - named.length;
  const count = more > 0 ? [`and ${more} more`] : [];
  return [`${headings.open} ${failures.length} files`, ...named, ...count].join('\n\n');
}

/** The text of the message shown when a file that a tab shows has grown past the read limit. */
export function tooLargeToReloadMessage(path: string, error: unknown): string {
  return `${shownPath(path)} is now too large to reload from disk.\n\n${shownReason(error)}\n\nThe tab keeps its text and its file.`;
}

/** Shows an error message without waiting for it; one that cannot be shown goes to the console. */
function show(text: string): void {
  dialog.message(text, { title: 'Penwick', kind: 'error' }).catch((shown) => console.error(text, shown));
}

/**
 * Tells the user that a file operation failed, with the path and the shell's error text, so that
 * nobody quits believing a document was saved. The message is not waited for.
 */
export function reportFileFailure(action: FailedAction, path: string, error: unknown): void {
  show(failureMessage(action, path, error));
}

/** Tells the user that a tab's file can no longer be reloaded because of its size. */
export function reportTooLargeToReload(path: string, error: unknown): void {
  show(tooLargeToReloadMessage(path, error));
}

/** Tells the user, in one message, of the files that one load could not open; none, no message. */
export function reportOpenFailures(failures: readonly OpenFailure[]): void {
  if (failures.length > 0) show(openFailuresMessage(failures));
}
