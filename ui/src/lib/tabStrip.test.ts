import { describe, expect, it } from 'vitest';
import { orderAfterDrop, revealOffset, showsLeftSeparator, tabLabel, tabsByName, tabTooltip } from './tabStrip';

const tab = (filePath: string | null, isDirty = false) => ({ filePath, isDirty });

describe('tab captions', () => {
  it.each([
    [tab(null), 0, '1. Untitled', 'Untitled'],
    [tab('/n/notes.md', true), 1, '2. \u2022 notes.md', '/n/notes.md'],
    [tab('C:\\docs\\a.md'), 2, '3. a.md', 'C:\\docs\\a.md'],
    [tab(null, true), 9, '10. \u2022 Untitled', 'Untitled'],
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
