import { tabDisplayName, tabsByName } from '@/lib/tabStrip';
import { useTabHeads } from '@/stores/tabHeads';

export interface AllTabsMenuProps {
  onChoose: (id: string) => void;
  onClose: () => void;
}

/** The list of every open tab by name, dropped down under the toggle. */
export function AllTabsMenu({ onChoose, onClose }: AllTabsMenuProps) {
  const tabs = useTabHeads();
  return (
    <div
      data-testid="all-tabs-menu"
      role="menu"
      onMouseLeave={onClose}
      className="absolute right-0 top-[calc(100%+2px)] z-50 min-w-[200px] py-1 rounded border border-[var(--color-border)] bg-[var(--color-surface0)] shadow-lg"
    >
      {tabsByName(tabs).map((tab) => (
        <button
          key={tab.id}
          type="button"
          role="menuitem"
          onClick={() => onChoose(tab.id)}
          className="flex w-full items-center px-3 py-1.5 text-left text-xs cursor-pointer text-[var(--color-text)] hover:bg-[var(--color-surface1)]"
        >
          {tab.isDirty && <span className="mr-1 text-[var(--color-yellow)]">{'\u2022'}</span>}
          <span className="min-w-0 truncate">{tabDisplayName(tab)}</span>
        </button>
      ))}
    </div>
  );
}
