import { useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { dropDownBounds } from '@/lib/popupPlacement';
import { tabDisplayName, tabsByName } from '@/lib/tabStrip';
import { useTabHeads } from '@/stores/tabHeads';

export interface AllTabsMenuProps {
  onChoose: (id: string) => void;
  onClose: () => void;
}

/** The list's room inside the window, below the toggle it hangs from; kept up when the window resizes. */
function useRoomBelowAnchor(list: React.RefObject<HTMLElement | null>): CSSProperties {
  const [room, setRoom] = useState<CSSProperties>({});
  useLayoutEffect(() => {
    const measure = () => {
      const element = list.current;
      const anchor = element?.offsetParent?.getBoundingClientRect();
      if (!element || !anchor) return;
      setRoom(dropDownBounds(anchor.right, element.getBoundingClientRect().top, window.innerHeight));
    };
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [list]);
  return room;
}

/** The list of every open tab by name, dropped down under the toggle; it scrolls when it is long. */
export function AllTabsMenu({ onChoose, onClose }: AllTabsMenuProps) {
  const tabs = useTabHeads();
  const list = useRef<HTMLDivElement>(null);
  const room = useRoomBelowAnchor(list);
  return (
    <div
      ref={list}
      data-testid="all-tabs-menu"
      role="menu"
      style={room}
      onMouseLeave={onClose}
      className="absolute right-0 top-[calc(100%+2px)] z-50 min-w-[200px] py-1 overflow-y-auto overscroll-contain rounded border border-[var(--color-border)] bg-[var(--color-surface0)] shadow-lg"
    >
      {tabsByName(tabs).map((tab) => (
        <button
          key={tab.id}
          type="button"
          role="menuitem"
          onClick={() => onChoose(tab.id)}
          className="flex w-full items-center px-3 py-1.5 text-left text-xs cursor-pointer text-[var(--color-text)] hover:bg-[var(--color-surface1)]"
        >
          {tab.isDirty && <span className="shrink-0 mr-1 text-[var(--color-yellow)]">{'\u2022'}</span>}
          <span className="min-w-0 truncate">{tabDisplayName(tab)}</span>
        </button>
      ))}
    </div>
  );
}
