import type { ReactNode } from 'react';
import { X } from 'lucide-react';
import { useEscapeKey } from '@/hooks/useEscapeKey';
import { DialogBackdrop } from './DialogBackdrop';

export interface DialogFrameProps {
  title: string;
  onClose: () => void;
  /** The panel's size classes (width, height limit). */
  panelClassName: string;
  children: ReactNode;
}

/** A Help dialog: the backdrop that closes it, the centred panel, its header and Escape. */
export function DialogFrame({ title, onClose, panelClassName, children }: DialogFrameProps) {
  useEscapeKey(onClose);
  return (
    <DialogBackdrop
      onClose={onClose}
      label={title}
      panelClassName={`flex flex-col rounded-lg border border-[var(--color-border)] bg-[var(--color-surface0)] shadow-xl ${panelClassName}`}
    >
      <header className="flex shrink-0 items-center justify-between px-4 py-3 border-b border-[var(--color-border)]">
        <h2 className="text-sm font-semibold text-[var(--color-text)]">{title}</h2>
        <button
          type="button"
          aria-label="Close"
          onClick={onClose}
          className="cursor-pointer transition-colors text-[var(--color-subtext0)] hover:text-[var(--color-text)]"
        >
          <X size={15} />
        </button>
      </header>
      {children}
    </DialogBackdrop>
  );
}
