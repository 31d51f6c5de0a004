// The web view carries out an edit where the selection is, not where the focus is: typed text,
// Backspace, Enter, a paste (Ctrl+V, the Edit menu, the middle button) or a cut go into the
// editor that kept its selection when the focus left it (a pane hidden, a click on the status
// bar, a dialog shown), and focus it. Its one list of native undo steps holds those of every
// element of the page, the editor's text among them, whose own history would answer a step.
// So an edit is carried out only in the element that has the focus.
import { focusedElement } from './focusKeeping';

const EDITS = ['beforeinput', 'paste', 'cut'] as const;

function refuseUnlessFocused(event: Event): void {
  const focused = focusedElement();
  if (focused && event.target instanceof Node && focused.contains(event.target)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
}

/** Refuses, from now on, every edit aimed elsewhere than at the focused element; returns the removal. */
export function guardEditTargets(): () => void {
  for (const type of EDITS) document.addEventListener(type, refuseUnlessFocused, true);
  return () => {
    for (const type of EDITS) document.removeEventListener(type, refuseUnlessFocused, true);
  };
}
