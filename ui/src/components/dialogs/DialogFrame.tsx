import { useRef, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { useDialogFocus } from '@/hooks/useDialogFocus';
import { useEscapeKey } from '@/hooks/useEscapeKey';
import { DialogBackdrop } from './DialogBackdrop';

export interface DialogFrameProps {
  title: string;
  onClose: () => void;
  /** The panel's size classes (width, height limit). */
  panelClassName: string;
  children: ReactNode;
}

/** A Help dialog: the backdrop that closes it, the centred panel, its header, Escape and the keyboard. */
export function DialogFrame({ title, onClose, panelClassName, children }: DialogFrameProps) {
  const panelRef = useRef<HTMLDivElement>(null);
  useEscapeKey(onClose);
  useDialogFocus(panelRef);
  return (
    <DialogBackdrop
      onClose={onClose}
      label={title}
      panelRef={panelRef}
      panelClassName={`flex flex-col outline-none rounded-lg border border-[var(--color-border)] bg-[var(--color-surface0)] shadow-xl ${panelClassName}`}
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
