import { Fragment, useDeferredValue, useMemo, useState, type ReactNode } from 'react';
import { createWordCounter } from '@/lib/countWords';
import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { useUpdateStore } from '@/stores/updateStore';
import { UpdateLink } from './UpdateLink';
import { ZoomControl } from './ZoomControl';

function Separator() {
  return <span className="text-[var(--color-surface2)]">|</span>;
}

/** An item preceded by its separator. */
function Item({ children }: { children: ReactNode }) {
  return (
    <Fragment>
      <Separator />
      {children}
    </Fragment>
  );
}

export function StatusBar() {
  const tab = useEditorStore(selectActiveTab);
  const mode = useEditorStore((s) => s.mode);
  const updateAvailable = useUpdateStore((s) => s.updateAvailable);
  // Counts only what changed since the last text: the bar redraws on every keystroke. The count
  // follows in a render of its own, after the keystroke's task: reading a large text the editor
  // has just built costs milliseconds the key should not wait for.
  const [countWords] = useState(createWordCounter);
  const countedText = useDeferredValue(tab.content);
  const words = useMemo(() => countWords(countedText), [countWords, countedText]);
  const [line, column] = tab.cursor;

  return (
    <div
      data-testid="status-bar"
      className="flex items-center gap-3 px-3 h-6 shrink-0 select-none text-xs text-[var(--color-subtext0)] bg-[var(--color-mantle)] border-t border-[var(--color-border)]"
    >
      <span className="flex-1 min-w-0 truncate" title={tab.filePath || undefined}>
        {tab.filePath || 'Untitled'}
      </span>
      <Separator />
      <span>{mode === 'editor' ? 'Editor' : 'Preview'}</span>
      {mode === 'editor' && (
        <Item>
          <span>{`Ln ${line + 1}, Col ${column + 1}`}</span>
        </Item>
      )}
      <Item>
        <span>{`Words: ${words}`}</span>
      </Item>
      <Item>
        <span>{`Chars: ${tab.content.length}`}</span>
      </Item>
      <Item>
        {tab.isDirty ? (
          <span className="text-[var(--color-yellow)]">●</span>
        ) : (
          <span className="text-[var(--color-green)]">✓ Saved</span>
        )}
      </Item>
      <span className="flex-1" />
      {mode === 'preview' && (
        <Item>
          <ZoomControl />
        </Item>
      )}
      {updateAvailable && <UpdateLink />}
    </div>
  );
}
