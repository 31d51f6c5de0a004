import { describe, expect, it } from 'vitest';
import {
  closestCenterWithin,
  orderAfterDrop,
  planStrip,
  revealOffset,
  showsLeftSeparator,
  tabLabel,
  tabsByName,
  tabsInView,
  tabTooltip,
} from './tabStrip';

const tab = (filePath: string | null, isDirty = false) => ({ filePath, isDirty });

describe('tab captions', () => {
  it.each([
    [tab(null), 0, '1. Untitled', 'Untitled'],
    [tab('/n/notes.md', true), 1, '2. \u2022 notes.md', '/n/notes.md'],
    [tab('C:\\docs\\a.md'), 2, '3. a.md', 'C:\\docs\\a.md'],
    [tab(null, true), 9, '10. \u2022 Untitled', 'Untitled'],
    [tab(''), 4, '5. Untitled', 'Untitled'],
  ])('%o at %i reads %s with tooltip %s', (t, index, label, tooltip) => {
    expect(tabLabel(t, index)).toBe(label);
    expect(tabTooltip(t)).toBe(tooltip);
  });
});

describe('separators', () => {
  const ids = ['a', 'b', 'c', 'd'].map((id) => ({ id }));
  it.each([
    ['a', [false, false, true, true]],
    ['b', [false, false, false, true]],
    ['c', [false, true, false, false]],
    ['d', [false, true, true, false]],
  ])('with %s active', (active, expected) => {
    expect(ids.map((_, i) => showsLeftSeparator(ids, i, active))).toEqual(expected);
  });
});

describe('the all-tabs order', () => {
  it('sorts by name with untitled tabs under "Untitled"', () => {
    const tabs = [tab('/x/c.md'), tab('/x/a.md'), tab(null)];
    expect(tabsByName(tabs)).toEqual([tabs[1], tabs[0], tabs[2]]);
  });

  it('keeps the strip order of equal names and leaves the input alone', () => {
    const tabs = [tab('/two/same.md'), tab('/x/b.md'), tab('/one/same.md'), tab('/x/a.md')];
    const copy = [...tabs];
    expect(tabsByName(tabs)).toEqual([tabs[3], tabs[1], tabs[0], tabs[2]]);
    expect(tabs).toEqual(copy);
  });

  it('compares by locale, not by code unit', () => {
    const tabs = [tab('/x/Zeta.md'), tab('/x/\u00e9t\u00e9.md'), tab('/x/alpha.md')];
    expect(tabsByName(tabs).map((t) => t.filePath)).toEqual(['/x/alpha.md', '/x/\u00e9t\u00e9.md', '/x/Zeta.md']);
  });
});

describe('the order after a drop', () => {
  const ids = ['a', 'b', 'c'];
  it.each<[string, string | null, string[] | null]>([
    ['a', 'c', ['b', 'c', 'a']],
    ['c', 'a', ['c', 'a', 'b']],
    ['b', 'c', ['a', 'c', 'b']],
    ['a', 'a', null],
    ['a', null, null],
    ['a', 'gone', null],
  ])('%s over %s', (dragged, over, expected) => {
    expect(orderAfterDrop(ids, dragged, over)).toEqual(expected);
  });
});

describe('the tab under a drag', () => {
  // A strip 600 px wide and 36 px high at the top of the page, with tabs a (0–210) and b (210–420).
  const box = (left: number, top: number, width: number, height: number) => ({
    left, top, width, height, right: left + width, bottom: top + height,
  });
  const strip = box(0, 40, 600, 36);
  const droppableRects = new Map([['a', box(0, 40, 210, 36)], ['b', box(210, 40, 210, 36)]]);
  const droppableContainers = [...droppableRects.keys()].map((id) => ({ id, rect: { current: droppableRects.get(id)! } }));
  const overAt = (pointer: { x: number; y: number } | null, stripBox: typeof strip | null = strip) => {
    const detect = closestCenterWithin(() => stripBox);
    const collisionRect = box((pointer?.x ?? 300) - 105, (pointer?.y ?? 58) - 18, 210, 36);
    const args = { active: { id: 'a' }, collisionRect, droppableRects, droppableContainers, pointerCoordinates: pointer };
    return detect(args as unknown as Parameters<typeof detect>[0]).map((c) => c.id)[0] ?? null;
  };

  it.each<[string, { x: number; y: number } | null, string | null]>([
    ['over the second tab', { x: 300, y: 58 }, 'b'],
    ['in the strip past the last tab', { x: 590, y: 58 }, 'b'],
    ['on the strip edge', { x: 600, y: 76 }, 'b'],
    ['below the strip, over the editor', { x: 300, y: 300 }, null],
    ['above the strip', { x: 300, y: 20 }, null],
    ['right of the strip, over the bar buttons', { x: 640, y: 58 }, null],
    ['without a pointer (the keyboard)', null, 'b'],
  ])('%s', (_, pointer, expected) => {
    expect(overAt(pointer)).toBe(expected);
  });

  it('falls back to the nearest tab while the strip is not measured', () => {
    expect(overAt({ x: 300, y: 300 }, null)).toBe('b');
  });
});

describe('revealing a tab in the strip', () => {
  it.each([
    [0, 210, 0, 500, 0],
    [630, 210, 0, 500, 340],
    [210, 210, 420, 500, 210],
    [420, 210, 300, 500, 300],
  ])('tab at %i (%i wide), view at %i (%i wide) scrolls to %i', (left, width, scroll, view, expected) => {
    expect(revealOffset(left, width, scroll, view)).toBe(expected);
  });
});

describe('the tabs drawn', () => {
  it.each([
    [0, 1000, { first: 0, last: 55 }],
    [21000, 630, { first: 50, last: 153 }],
    [21050, 630, { first: 50, last: 154 }],
    [-50, 420, { first: 0, last: 52 }],
  ])('at scrollLeft %i in a view %i px wide: %o', (scrollLeft, width, range) => {
    expect(tabsInView(scrollLeft, width)).toEqual(range);
  });

  const gap = (first: number, count: number) => ({ kind: 'gap', first, count });
  const tab = (index: number) => ({ kind: 'tab', index });
  it.each([
    ['all in range', 3, { first: 0, last: 9 }, [], [tab(0), tab(1), tab(2)]],
    ['gaps at both ends', 10, { first: 3, last: 5 }, [], [gap(0, 3), tab(3), tab(4), gap(5, 5)]],
    ['a pinned tab far off', 10, { first: 0, last: 2 }, [7], [tab(0), tab(1), gap(2, 5), tab(7), gap(8, 2)]],
    ['pins inside the range, unknown and out of bounds', 4, { first: 1, last: 3 }, [2, -1, 9], [gap(0, 1), tab(1), tab(2), gap(3, 1)]],
    ['no tabs', 0, { first: 0, last: 9 }, [0], []],
  ])('%s', (_, count, range, pinned, slots) => {
    expect(planStrip(count, range, pinned)).toEqual(slots);
  });
});
