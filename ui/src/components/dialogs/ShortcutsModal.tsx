// Placeholder until the shortcut list is built: holds the dialog's place and props in the frame.
export interface ShortcutsModalProps {
  onClose: () => void;
}

export function ShortcutsModal({ onClose }: ShortcutsModalProps) {
  return (
    <div className="fixed inset-0 z-50 bg-black/40" onClick={onClose}>
      <div className="mx-auto mt-24 w-[440px] p-4 bg-[var(--color-surface0)]">Keyboard Shortcuts</div>
    </div>
  );
}
