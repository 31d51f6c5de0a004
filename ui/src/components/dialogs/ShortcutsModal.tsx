import { SHORTCUTS } from '@/commands/keys';
import { DialogFrame } from './DialogFrame';

export interface ShortcutsModalProps {
  onClose: () => void;
}

export function ShortcutsModal({ onClose }: ShortcutsModalProps) {
  return (
    <DialogFrame title="Keyboard Shortcuts" onClose={onClose} panelClassName="w-[440px] max-h-[80vh]">
      <div className="overflow-y-auto p-4">
        <table className="w-full text-xs border-collapse">
          <tbody>
            {SHORTCUTS.map(({ action, keys }) => (
              <tr key={action} className="border-b border-[var(--color-border)] last:border-b-0">
                <td className="py-1.5 pr-4 text-[var(--color-subtext1)]">{action}</td>
                <td className="py-1.5 text-right">
                  <kbd className="px-1.5 py-0.5 rounded font-mono text-[var(--color-text)] bg-[var(--color-surface1)] border border-[var(--color-border)]">
                    {keys}
                  </kbd>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </DialogFrame>
  );
}
