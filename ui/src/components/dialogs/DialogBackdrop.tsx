import type { ReactNode, RefObject } from 'react';

export interface DialogBackdropProps {
  onClose: () => void;
  /** The panel's classes: its colours, border, padding and size. */
  panelClassName: string;
  /** The panel's accessible name, for a dialog without a visible heading element of its own. */
  label?: string;
  /** A panel given a ref can take the focus (a dialog that holds the keyboard while shown). */
  panelRef?: RefObject<HTMLDivElement>;
  children: ReactNode;
}

/** The frame every dialog of the page shares: a dimmed backdrop that closes it, a centred panel. */
export function DialogBackdrop({ onClose, panelClassName, label, panelRef, children }: DialogBackdropProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40" onClick={onClose}>
      <div
        ref={panelRef}
        tabIndex={panelRef ? -1 : undefined}
        role={label ? 'dialog' : undefined}
        aria-label={label}
        onClick={(event) => event.stopPropagation()}
        className={panelClassName}
      >
        {children}
      </div>
    </div>
  );
}
