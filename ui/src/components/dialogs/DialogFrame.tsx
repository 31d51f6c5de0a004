import type { ReactNode } from 'react';
import { X } from 'lucide-react';
import { useEscapeKey } from '@/hooks/useEscapeKey';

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
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40" onClick={onClose}>
      <div
        role="dialog"
        aria-label={title}
        onClick={(event) => event.stopPropagation()}
        className={`flex flex-col rounded-lg border border-[var(--color-border)] bg-[var(--color-surface0)] shadow-xl ${panelClassName}`}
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
      </div>
    </div>
  );
}
