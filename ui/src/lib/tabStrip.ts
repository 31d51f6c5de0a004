// What the tab strip shows of each tab, worked out from the store on every render.
import { closestCenter, type ClientRect, type CollisionDetection } from '@dnd-kit/core';
import { arrayMove } from '@dnd-kit/sortable';
import type { Tab } from '@/types';
import { basename } from './paths';

/** The file's name, or "Untitled" for a tab without a path (null, or the empty path of a panel entry not yet named). */
export function tabDisplayName(tab: Pick<Tab, 'filePath'>): string {
  return tab.filePath ? basename(tab.filePath) : 'Untitled';
}

/** "2. • notes.md": the strip position from 1, the unsaved mark, the name. */
export function tabLabel(tab: Pick<Tab, 'filePath' | 'isDirty'>, index: number): string {
  return `${index + 1}. ${tab.isDirty ? '\u2022 ' : ''}${tabDisplayName(tab)}`;
}

export function tabTooltip(tab: Pick<Tab, 'filePath'>): string {
  return tab.filePath || 'Untitled';
}

/** A separator stands between two inactive tabs only, so it never touches the active one. */
export function showsLeftSeparator(tabs: readonly Pick<Tab, 'id'>[], index: number, activeId: string): boolean {
  return index > 0 && tabs[index].id !== activeId && tabs[index - 1].id !== activeId;
}

/** The tabs by name in the locale's order; tabs of equal name keep their strip order. */
export function tabsByName<T extends Pick<Tab, 'filePath'>>(tabs: readonly T[]): T[] {
  return tabs
    .map((tab, index) => ({ tab, index, name: tabDisplayName(tab) }))
    .sort((a, b) => a.name.localeCompare(b.name) || a.index - b.index)
    .map(({ tab }) => tab);
}

/** The strip order after `draggedId` was dropped over `overId`; null when nothing moves. */
export function orderAfterDrop(ids: readonly string[], draggedId: string, overId: string | null): string[] | null {
  if (overId === null || overId === draggedId) return null;
  const from = ids.indexOf(draggedId);
  const to = ids.indexOf(overId);
  if (from < 0 || to < 0) return null;
  return arrayMove([...ids], from, to);
}

/** The scroll offset that brings [left, left + width) into a view of `viewWidth` at `scrollLeft`. */
export function revealOffset(left: number, width: number, scrollLeft: number, viewWidth: number): number {
  if (left < scrollLeft) return left;
  if (left + width > scrollLeft + viewWidth) return Math.max(0, left + width - viewWidth);
  return scrollLeft;
}

/**
 * `closestCenter`, except while the pointer is outside the strip's box: then the tab is over no
 * tab, so a drop there changes nothing. A keyboard drag has no pointer and always finds a tab.
 */
export function closestCenterWithin(box: () => ClientRect | null): CollisionDetection {
  return (args) => {
    const point = args.pointerCoordinates;
    const strip = point ? box() : null;
    if (point && strip) {
      const inside =
        point.x >= strip.left && point.x <= strip.right && point.y >= strip.top && point.y <= strip.bottom;
      if (!inside) return [];
    }
    return closestCenter(args);
  };
}

/** Every tab of the strip is this wide (pixels), so a tab's place is its index times this. */
export const TAB_WIDTH = 210;
/**
 * Tabs drawn beyond each end of the strip's visible part: a scroll of many tabs shows no blank,
 * and a strip of a few dozen is drawn whole.
 */
export const TAB_OVERSCAN = 50;

/** Indices [first, last) of the tabs in view at `scrollLeft` in a view `viewWidth` wide, widened by the overscan. */
export function tabsInView(scrollLeft: number, viewWidth: number): { first: number; last: number } {
  const first = Math.floor(Math.max(0, scrollLeft) / TAB_WIDTH);
  const last = Math.ceil((Math.max(0, scrollLeft) + viewWidth) / TAB_WIDTH);
  return { first: Math.max(0, first - TAB_OVERSCAN), last: last + TAB_OVERSCAN };
}

/** A place of the strip: a tab drawn, or the room of `count` tabs left out. */
export type StripSlot = { kind: 'tab'; index: number } | { kind: 'gap'; first: number; count: number };

/**
 * What the strip draws of `count` tabs: those in `range` and those `pinned` (the active one, the
 * one being dragged) wherever they stand, and gaps of the same width for the rest, so that the
 * strip scrolls as if every tab were there.
 */
export function planStrip(count: number, range: { first: number; last: number }, pinned: readonly number[]): StripSlot[] {
  const shown = new Set<number>();
  for (let i = Math.max(0, range.first); i < Math.min(count, range.last); i++) shown.add(i);
  for (const i of pinned) if (i >= 0 && i < count) shown.add(i);
  const slots: StripSlot[] = [];
  let next = 0;
  for (const index of [...shown].sort((a, b) => a - b)) {
    if (index > next) slots.push({ kind: 'gap', first: next, count: index - next });
    slots.push({ kind: 'tab', index });
    next = index + 1;
  }
  if (count > next) slots.push({ kind: 'gap', first: next, count: count - next });
  return slots;
}
