// Where the keyboard goes when part of the page is hidden or covered, and how it comes back.
// The web view types, deletes and pastes where the selection is, focused or not (see
// editTarget.ts): a pane that is hidden gives up both, and a dialog takes the keyboard while it
// is shown.
import { EditorView } from '@codemirror/view';

/** The element that has the keyboard, or null when nothing of the page has it. */
export function focusedElement(): HTMLElement | null {
  const active = document.activeElement;
  return active instanceof HTMLElement && active !== document.body ? active : null;
}

/**
 * Takes the keyboard and the selection out of `pane`, which is about to be hidden; returns the
 * element that had the focus in it, to be given back when the pane is shown again.
 */
export function releasePane(pane: HTMLElement): HTMLElement | null {
  const focused = focusedElement();
  const had = focused && pane.contains(focused) ? focused : null;
  had?.blur();
  const selection = document.getSelection();
  if (selection?.anchorNode && pane.contains(selection.anchorNode)) selection.removeAllRanges();
  return had;
}

/**
 * Gives the keyboard back to `element` when it is still in the page (a hidden one does not take
 * it). The editor takes it through its view, which puts its own caret and selection back with it:
 * a bare focus would let the web view place the caret at the start and the editor read it there.
 */
export function giveFocusBack(element: HTMLElement | null): void {
  if (!element?.isConnected) return;
  const view = EditorView.findFromDOM(element);
  if (view?.contentDOM === element) view.focus();
  else element.focus({ preventScroll: true });
}

const FOCUSABLE = 'a[href], button:not([disabled]), input:not([disabled]), textarea, select, [tabindex]:not([tabindex="-1"])';

// With Shift, X sends the key ISO_Left_Tab, whose value the web view gives as "Unidentified".
const isTab = (event: KeyboardEvent) => event.key === 'Tab' || event.code === 'Tab';

/** Tab and Shift+Tab inside `panel` go round its own controls and never leave it. */
export function keepTabInside(panel: HTMLElement, event: KeyboardEvent): void {
  if (!isTab(event)) return;
  const controls = Array.from(panel.querySelectorAll<HTMLElement>(FOCUSABLE));
  event.preventDefault();
  if (controls.length === 0) return;
  const at = controls.indexOf(document.activeElement as HTMLElement);
  const step = event.shiftKey ? -1 : 1;
  const next = at === -1 ? (event.shiftKey ? controls.length - 1 : 0) : (at + step + controls.length) % controls.length;
  controls[next].focus();
}
