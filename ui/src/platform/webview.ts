import { invoke } from './bridge';

/**
 * Opens the web view's print dialog for window "main". Resolves when the dialog has closed:
 * true once the pages are printed, false when cancelled; rejects when printing failed.
 * "Print to File" proposes the window's title as the file name, in `folder` (the document's
 * folder) or, without one, in the user's documents folder.
 */
export const print = (folder?: string | null) =>
  invoke<boolean>('webview.print', folder ? { label: 'main', folder } : { label: 'main' });
