import { useState } from 'react';
import { ChevronDown, Plus } from 'lucide-react';
import { useEditorStore } from '@/stores/editorStore';
import { AllTabsMenu } from './AllTabsMenu';
import { TabStrip } from './TabStrip';

const barButton =
  'flex shrink-0 items-center justify-center h-full border-b-2 border-b-transparent cursor-pointer text-[var(--color-subtext0)] hover:bg-[var(--color-surface0)] hover:text-[var(--color-text)]';

export function TabBar() {
  const [listOpen, setListOpen] = useState(false);
  const choose = (id: string) => {
    useEditorStore.getState().setActiveTab(id);
    setListOpen(false);
  };

  return (
    <div
      data-testid="tab-bar"
      className="flex items-stretch h-9 shrink-0 bg-[var(--color-mantle)] border-b border-[var(--color-border)]"
    >
      <TabStrip />
      <button
        type="button"
        title="New file"
        data-testid="new-tab-btn"
        onClick={() => useEditorStore.getState().addTab()}
        className={`${barButton} w-8`}
      >
        <Plus size={15} />
      </button>
      <div className="relative shrink-0 h-full">
        <button
          type="button"
          title="All open tabs"
          aria-expanded={listOpen}
          onClick={() => setListOpen((open) => !open)}
          className={`${barButton} w-7`}
        >
          <ChevronDown size={13} />
        </button>
        {listOpen && <AllTabsMenu onChoose={choose} onClose={() => setListOpen(false)} />}
      </div>
    </div>
  );
}
