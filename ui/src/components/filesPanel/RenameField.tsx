import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { MAX_TEXT_LENGTH } from '@/workspace/recordBounds';

export interface RenameFieldProps {
  initialValue: string;
  /** The typed text; called at most once, on Enter or when the field loses the focus. */
  onCommit: (text: string) => void;
  onCancel: () => void;
}

/**
 * The inline rename field of a files-panel row; a name never passes what a workspace record may
 * hold. It ends once: Enter or leaving it commits, Escape cancels; whatever comes after (the blur
 * of a field being removed) is ignored.
 */
export function RenameField({ initialValue, onCommit, onCancel }: RenameFieldProps) {
  const [draft, setDraft] = useState(initialValue);
  const inputRef = useRef<HTMLInputElement>(null);
  const endedRef = useRef(false);

  useEffect(() => {
    // The field exists one tick after the rename starts; only then can it take the focus.
    const timer = setTimeout(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    }, 0);
    return () => clearTimeout(timer);
  }, []);

  const end = (action: () => void) => {
    if (endedRef.current) return;
    endedRef.current = true;
    action();
  };
  const commit = () => end(() => onCommit(draft));

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') commit();
    if (event.key === 'Escape') {
      // The page's own Escape (leaving the preview) must not see it.
      event.stopPropagation();
      event.nativeEvent.stopImmediatePropagation();
      end(onCancel);
    }
  };

  return (
    <input
      ref={inputRef}
      data-rename-field=""
      aria-label="Name"
      maxLength={MAX_TEXT_LENGTH}
      value={draft}
      onChange={(e) => setDraft(e.target.value)}
      onKeyDown={onKeyDown}
      onBlur={commit}
      onClick={(e) => e.stopPropagation()}
      onDoubleClick={(e) => e.stopPropagation()}
      className="flex-1 min-w-0 rounded px-1 text-xs outline-none bg-[var(--color-surface0)] text-[var(--color-text)]"
    />
  );
}
