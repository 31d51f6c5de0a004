import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { guardEditTargets } from './editTarget';

// The web view aims an edit at the element that holds the selection, focused or not; the editor
// answers what reaches it. Each case asks whether an edit aimed at the editor's text, or at a
// field, reaches its target.
let view: EditorView;
let input: HTMLInputElement;
let removeGuard: () => void;

beforeEach(() => {
  view = new EditorView({ state: EditorState.create({ doc: 'word' }), parent: document.body });
  input = document.body.appendChild(document.createElement('input'));
  removeGuard = guardEditTargets();
});

afterEach(() => {
  removeGuard();
  view.destroy();
  document.body.replaceChildren();
});

const line = () => view.contentDOM.querySelector('.cm-line')!;

const edits: [string, () => Event][] = [
  ['typed text', () => new InputEvent('beforeinput', { inputType: 'insertText', data: 'x' })],
  ['Backspace', () => new InputEvent('beforeinput', { inputType: 'deleteContentBackward' })],
  ['Delete', () => new InputEvent('beforeinput', { inputType: 'deleteContentForward' })],
  ['Enter', () => new InputEvent('beforeinput', { inputType: 'insertParagraph' })],
  ['a native undo step', () => new InputEvent('beforeinput', { inputType: 'historyUndo' })],
  ['a paste', () => new Event('paste')],
  ['a cut', () => new Event('cut')],
];

/**
 * Sends `make()` at `target`: true when it reached the target, false when it was stopped on the
 * way with its default (the web view's own edit) cancelled.
 */
function reaches(target: Element, make: () => Event): boolean | 'stopped but not cancelled' {
  const base = make();
  const event = new (base.constructor as typeof Event)(base.type, { ...eventInit(base), bubbles: true, cancelable: true });
  let reached = false;
  const listen = () => (reached = true);
  target.addEventListener(base.type, listen);
  target.dispatchEvent(event);
  target.removeEventListener(base.type, listen);
  if (reached) return true;
  return event.defaultPrevented ? false : 'stopped but not cancelled';
}

function eventInit(event: Event): InputEventInit {
  return event instanceof InputEvent ? { inputType: event.inputType, data: event.data } : {};
}

const focusSituations: [string, () => void, boolean][] = [
  ['the editor has the focus', () => view.focus(), true],
  ['nothing has the focus', () => (document.activeElement as HTMLElement | null)?.blur(), false],
  ['a field has the focus', () => input.focus(), false],
];

describe.each(edits)('%s aimed at the editor', (_name, make) => {
  // At the editing host (typing) and at a line inside it (a paste, aimed at the selection's node).
  it.each(focusSituations)('when %s: reaches it %s', (_situation, focus, expected) => {
    for (const target of [view.contentDOM, line()]) {
      focus();
      expect(reaches(target, make)).toBe(expected);
    }
  });
});

describe.each(edits)('%s aimed at a field', (_name, make) => {
  it('reaches the field that has the focus, not one that lost it', () => {
    input.focus();
    expect(reaches(input, make)).toBe(true);
    view.focus();
    expect(reaches(input, make)).toBe(false);
  });
});

it('lets every edit through once removed', () => {
  removeGuard();
  removeGuard = () => {};
  expect(reaches(view.contentDOM, edits[0][1])).toBe(true);
});
