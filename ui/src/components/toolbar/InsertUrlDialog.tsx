import { useEffect, useRef, type KeyboardEvent } from 'react';
import { DialogBackdrop } from '@/components/dialogs/DialogBackdrop';
import type { InsertUrlType } from './insertUrl';

export interface InsertUrlDialogProps {
  type: InsertUrlType;
  url: string;
  onUrlChange: (url: string) => void;
  onInsert: () => void;
  onClose: () => void;
}

const HEADINGS: Record<InsertUrlType, string> = { link: 'Insert Link', image: 'Insert Image' };
const PLACEHOLDERS: Record<InsertUrlType, string> = { link: 'https://', image: 'Image URL or path' };

export function InsertUrlDialog({ type, url, onUrlChange, onInsert, onClose }: InsertUrlDialogProps) {
  const fieldRef = useRef<HTMLInputElement>(null);
  useEffect(() => fieldRef.current?.focus(), []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      onInsert();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      onClose();
    }
  };

  return (
    <DialogBackdrop
      onClose={onClose}
      panelClassName="bg-[var(--color-surface0)] border border-[var(--color-border)] rounded-lg p-4 shadow-xl w-80"
    >
      <h3 className="text-[var(--color-text)] text-sm font-medium mb-3">{HEADINGS[type]}</h3>
      <input
        ref={fieldRef}
        type="text"
        value={url}
        placeholder={PLACEHOLDERS[type]}
        onChange={(event) => onUrlChange(event.target.value)}
        onKeyDown={onKeyDown}
        className="w-full px-2 py-1.5 text-sm bg-[var(--color-base)] border border-[var(--color-border)] rounded text-[var(--color-text)] outline-none focus:border-[var(--color-accent)]"
      />
      <div className="flex justify-end gap-2 mt-3">
        <button
          type="button"
          onClick={onClose}
          className="px-3 py-1 text-xs rounded text-[var(--color-subtext0)] hover:bg-[var(--color-surface1)] cursor-pointer"
        >
          Cancel
        </button>
        <button
          type="button"
          onClick={onInsert}
          className="px-3 py-1 text-xs rounded bg-[var(--color-accent)] text-[var(--color-base)] hover:opacity-90 cursor-pointer"
        >
          Insert
        </button>
      </div>
    </DialogBackdrop>
  );
}
