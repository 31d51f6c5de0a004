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
