// The page's own text fields (find and replace, the insert dialog's address, a rename) undo
// with the web view's native steps. The web view keeps one list of steps for the whole page, so
// a step of another element may come next: editTarget.ts refuses it.

const TEXT_INPUT_TYPES = new Set(['text', 'search', 'url', 'email', 'tel', 'password', 'number']);

/** The text field of the page (not the editor) that has the focus, or null. */
export function focusedField(): HTMLInputElement | HTMLTextAreaElement | null {
  const active = document.activeElement;
  if (active instanceof HTMLTextAreaElement) return active;
  if (active instanceof HTMLInputElement && TEXT_INPUT_TYPES.has(active.type)) return active;
  return null;
}

/** Undoes or redoes in the focused field; false when no field has the focus. */
export function editFocusedField(command: 'undo' | 'redo'): boolean {
  if (!focusedField()) return false;
  document.execCommand(command);
  return true;
}
