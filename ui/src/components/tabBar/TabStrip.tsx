import { useLayoutEffect, useMemo, useState, type MouseEvent } from 'react';
import { DndContext, type DragEndEvent } from '@dnd-kit/core';
import { horizontalListSortingStrategy, SortableContext } from '@dnd-kit/sortable';
import { useDragSensors } from '@/hooks/useDragSensors';
import { useScrollWindow } from '@/hooks/useScrollWindow';
import {
  closestCenterWithin,
  orderAfterDrop,
  planStrip,
  revealOffset,
  showsLeftSeparator,
  TAB_WIDTH,
  tabsInView,
} from '@/lib/tabStrip';
import { useEditorStore } from '@/stores/editorStore';
import { useTabHeads } from '@/stores/tabHeads';
import { SortableTab } from './SortableTab';

function handleTabDragEnd({ active, over }: DragEndEvent): void {
  const { tabs, reorderTabs } = useEditorStore.getState();
  const order = orderAfterDrop(
    tabs.map((t) => t.id),
    String(active.id),
    over ? String(over.id) : null,
  );
  if (order) reorderTabs(order);
}

function closeTab(id: string, event: MouseEvent): void {
  event.stopPropagation(); // the same click must not also activate the tab
  useEditorStore.getState().closeTab(id);
}

// Before the first layout (and where there is none) the window's width stands in for the strip's.
const rangeOf = (strip: HTMLElement) => tabsInView(strip.scrollLeft, strip.clientWidth || window.innerWidth);
const initialRange = () => tabsInView(0, window.innerWidth);

/** Keeps the active tab in sight when it changes or the strip grows. */
function useRevealActive(strip: HTMLElement | null, activeIndex: number, count: number) {
  useLayoutEffect(() => {
    if (!strip || activeIndex < 0) return;
    strip.scrollLeft = revealOffset(activeIndex * TAB_WIDTH, TAB_WIDTH, strip.scrollLeft, strip.clientWidth);
  }, [strip, activeIndex, count]);
}

/**
 * The tabs in strip order, inside the drag and drop. Only the tabs near the visible part of the
 * strip are in the page, and the active one and the one being dragged; the sortable list still
 * holds every id. (Each sortable in the page costs the library work that grows with their number.)
 */
export function TabStrip() {
  const tabs = useTabHeads();
  const activeTabId = useEditorStore((s) => s.activeTabId);
  const setActiveTab = useEditorStore((s) => s.setActiveTab);
  const [strip, setStrip] = useState<HTMLDivElement | null>(null);
  const [draggedId, setDraggedId] = useState<string | null>(null);
  const sensors = useDragSensors();
  const collisions = useMemo(() => closestCenterWithin(() => strip?.getBoundingClientRect() ?? null), [strip]);
  const ids = useMemo(() => tabs.map((t) => t.id), [tabs]);
  const activeIndex = ids.indexOf(activeTabId);
  useRevealActive(strip, activeIndex, tabs.length);
  const range = useScrollWindow(strip, rangeOf, initialRange);
  const slots = planStrip(tabs.length, range, [activeIndex, draggedId === null ? -1 : ids.indexOf(draggedId)]);

  return (
    <div ref={setStrip} data-testid="tab-strip" className="relative flex flex-1 min-w-0 h-full overflow-x-auto overflow-y-hidden">
      <DndContext
        sensors={sensors}
        collisionDetection={collisions}
        onDragStart={({ active }) => setDraggedId(String(active.id))}
        onDragEnd={(event) => {
          setDraggedId(null);
          handleTabDragEnd(event);
        }}
        onDragCancel={() => setDraggedId(null)}
      >
        <SortableContext items={ids} strategy={horizontalListSortingStrategy}>
          {slots.map((slot) => {
            if (slot.kind === 'gap') {
              return <div key={`gap-${slot.first}`} aria-hidden className="shrink-0 h-full" style={{ width: slot.count * TAB_WIDTH }} />;
            }
            const tab = tabs[slot.index];
            return (
              <SortableTab
                key={tab.id}
                tab={tab}
                index={slot.index}
                isActive={tab.id === activeTabId}
                showLeftSeparator={showsLeftSeparator(tabs, slot.index, activeTabId)}
                onActivate={() => setActiveTab(tab.id)}
                onClose={(event) => closeTab(tab.id, event)}
              />
            );
          })}
        </SortableContext>
      </DndContext>
    </div>
  );
}
