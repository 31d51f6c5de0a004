import type { LucideIcon } from 'lucide-react';
import type { MouseEvent } from 'react';

export interface ToolbarButtonProps {
  icon: LucideIcon;
  title: string;
  onClick: () => void;
  disabled?: boolean;
  /** Only the switches pass it; the other buttons carry no pressed state at all. */
  active?: boolean;
}

const BASE = 'flex items-center justify-center w-7 h-7 rounded transition-colors';
const ACTIVE = 'bg-[var(--color-accent)] text-[var(--color-base)]';
const IDLE = 'text-[var(--color-subtext0)] hover:bg-[var(--color-surface0)] hover:text-[var(--color-text)]';
const DISABLED = 'opacity-40 cursor-not-allowed pointer-events-none';

// A press must not take the focus: the editor keeps its focus and selection, so Undo and Redo
// act where the user was and the insert dialog's command finds the selection it replaces.
const keepFocus = (event: MouseEvent) => event.preventDefault();

export function ToolbarButton({ icon: Icon, title, onClick, disabled = false, active }: ToolbarButtonProps) {
  const classes = [BASE, active ? ACTIVE : IDLE, disabled ? DISABLED : 'cursor-pointer'];
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active}
      disabled={disabled}
      onMouseDown={keepFocus}
      onClick={() => onClick()}
      className={classes.join(' ')}
    >
      <Icon size={15} />
    </button>
  );
}
