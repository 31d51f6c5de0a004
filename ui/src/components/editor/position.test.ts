import { EditorSelection, EditorState, Text } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CursorPosition } from '@/types';
import { cursorOf, positionOf, restorePosition } from './position';

const doc = Text.of(['first', 'second', 'end!']);

describe('positionOf', () => {
  it.each<[string, CursorPosition, number]>([
    ['the start', [0, 0], 0],
    ['a column on the first line', [0, 3], 3],
    ['the start of a later line', [2, 0], 13],
    ['a line past the end clamps to the last line, a column past its end to its end', [5, 80], 17],
    ['a column past the end of a middle line', [1, 99], 12],
    ['negative numbers', [-1, -4], 0],
  ])('%s', (_name, cursor, expected) => {
    expect(positionOf(doc, cursor)).toBe(expected);
  });
});

describe('cursorOf', () => {
  it('reports the lower end of a selection made from right to left', () => {
    const state = EditorState.create({ doc, selection: EditorSelection.single(15, 8) });
    expect(cursorOf(state)).toEqual([1, 2]);
  });
});

describe('restorePosition', () => {
  const views: EditorView[] = [];
  afterEach(() => views.splice(0).forEach((v) => v.destroy()));
  const viewOf = () => {
    const view = new EditorView({ state: EditorState.create({ doc }), parent: document.body });
    views.push(view);
    return view;
  };

  it('dispatches nothing for a tab at the start', () => {
    const view = viewOf();
    const dispatch = vi.spyOn(view, 'dispatch');
    restorePosition(view, [0, 0], 0);
    expect(dispatch).not.toHaveBeenCalled();
  });

  it('puts the cursor back and scrolls a clamped top line to the top edge in one transaction', () => {
    const view = viewOf();
    const dispatch = vi.spyOn(view, 'dispatch');
    restorePosition(view, [1, 2], 10_000);
    expect(dispatch).toHaveBeenCalledTimes(1);
    expect(view.state.selection.main.head).toBe(8);
    const [spec] = dispatch.mock.calls[0] as unknown as [{ effects: { value: { range: { head: number }; y: string } } }];
    expect(spec.effects.value.range.head).toBe(doc.length);
    expect(spec.effects.value.y).toBe('start');
  });

  it('scrolls without moving the cursor when only the top line is set', () => {
    const view = viewOf();
    const dispatch = vi.spyOn(view, 'dispatch');
    restorePosition(view, [0, 0], 6);
    expect(dispatch).toHaveBeenCalledTimes(1);
    expect(dispatch.mock.calls[0][0]).toMatchObject({ selection: undefined });
    expect(view.state.selection.main.head).toBe(0);
  });
});
