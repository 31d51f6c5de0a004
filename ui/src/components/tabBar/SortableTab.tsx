import type { MouseEvent } from 'react';
import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { X } from 'lucide-react';
import { TAB_WIDTH, tabLabel, tabTooltip } from '@/lib/tabStrip';
import type { TabHead } from '@/stores/tabHeads';

export interface SortableTabProps {
  tab: TabHead;
  index: number;
  isActive: boolean;
  showLeftSeparator: boolean;
  onActivate: () => void;
  onClose: (event: MouseEvent) => void;
}

const MIDDLE_BUTTON = 1;

const base =
  'group flex shrink-0 items-center gap-1 h-full px-2 rounded-t-md border-b-2 cursor-pointer select-none text-xs';
const activeLook = 'bg-[var(--color-editor-bg)] border-b-[var(--color-editor-bg)] text-[var(--color-text)]';
const inactiveLook =
  'bg-[var(--color-mantle)] border-b-transparent text-[var(--color-subtext0)] hover:bg-[var(--color-surface0)] hover:text-[var(--color-text)]';

export function SortableTab({ tab, index, isActive, showLeftSeparator, onActivate, onClose }: SortableTabProps) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: tab.id });
  const separator = showLeftSeparator ? 'border-l border-l-[var(--color-surface1)]' : '';
  const closeOnMiddle = (event: MouseEvent) => {
    if (event.button === MIDDLE_BUTTON) onClose(event);
  };

  return (
    <div
      ref={setNodeRef}
      data-testid={`tab-${tab.id}`}
      data-active={isActive || undefined}
      title={tabTooltip(tab)}
      style={{ width: TAB_WIDTH, transform: CSS.Transform.toString(transform), transition, opacity: isDragging ? 0.5 : 1 }}
      className={`${base} ${isActive ? activeLook : inactiveLook} ${separator}`}
      onClick={onActivate}
      onAuxClick={closeOnMiddle}
      {...attributes}
      {...listeners}
    >
      <span className="flex-1 min-w-0 truncate font-sans">{tabLabel(tab, index)}</span>
      <button
        type="button"
        title="Close tab"
        aria-label="Close tab"
        onClick={onClose}
        className={`flex shrink-0 items-center justify-center w-4 h-4 rounded cursor-pointer hover:bg-[var(--color-surface1)] hover:text-[var(--color-text)] ${
          isActive ? 'text-[var(--color-subtext0)]' : 'text-[var(--color-overlay0)]'
        }`}
      >
        <X size={11} />
      </button>
    </div>
  );
}
