import { useLayoutEffect, useMemo, useRef, type MouseEvent, type RefObject } from 'react';
import { DndContext, type DragEndEvent } from '@dnd-kit/core';
import { horizontalListSortingStrategy, SortableContext } from '@dnd-kit/sortable';
import { useDragSensors } from '@/hooks/useDragSensors';
import { closestCenterWithin, orderAfterDrop, revealOffset, showsLeftSeparator } from '@/lib/tabStrip';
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

/** Keeps the active tab in sight when it changes or the strip grows. */
function useRevealActive(strip: RefObject<HTMLDivElement>, activeTabId: string, count: number) {
  useLayoutEffect(() => {
    const view = strip.current;
    const tab = view?.querySelector<HTMLElement>(`[data-testid="tab-${CSS.escape(activeTabId)}"]`);
    if (!view || !tab) return;
    view.scrollLeft = revealOffset(tab.offsetLeft, tab.offsetWidth, view.scrollLeft, view.clientWidth);
  }, [strip, activeTabId, count]);
}

export function TabStrip() {
  const tabs = useTabHeads();
  const activeTabId = useEditorStore((s) => s.activeTabId);
  const setActiveTab = useEditorStore((s) => s.setActiveTab);
  const strip = useRef<HTMLDivElement>(null);
  const sensors = useDragSensors();
  const collisions = useMemo(() => closestCenterWithin(() => strip.current?.getBoundingClientRect() ?? null), []);
  useRevealActive(strip, activeTabId, tabs.length);

  return (
    <div ref={strip} data-testid="tab-strip" className="relative flex flex-1 min-w-0 h-full overflow-x-auto overflow-y-hidden">
      <DndContext sensors={sensors} collisionDetection={collisions} onDragEnd={handleTabDragEnd}>
        <SortableContext items={tabs.map((t) => t.id)} strategy={horizontalListSortingStrategy}>
          {tabs.map((tab, index) => (
            <SortableTab
              key={tab.id}
              tab={tab}
              index={index}
              isActive={tab.id === activeTabId}
              showLeftSeparator={showsLeftSeparator(tabs, index, activeTabId)}
              onActivate={() => setActiveTab(tab.id)}
              onClose={(event) => closeTab(tab.id, event)}
            />
          ))}
        </SortableContext>
      </DndContext>
    </div>
  );
}
