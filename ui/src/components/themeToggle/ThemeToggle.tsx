import { useLayoutEffect } from 'react';
import { Moon, Sun } from 'lucide-react';
import { useEditorStore } from '@/stores/editorStore';

export function ThemeToggle() {
  const theme = useEditorStore((s) => s.theme);
  const setTheme = useEditorStore((s) => s.setTheme);
  const other = theme === 'dark' ? 'light' : 'dark';
  const label = `Switch to ${other} theme`;

  useLayoutEffect(() => {
    document.documentElement.setAttribute('data-theme', theme);
  }, [theme]);

  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={() => setTheme(other)}
      className="flex items-center justify-center w-7 h-7 rounded cursor-pointer transition-colors text-[var(--color-subtext0)] hover:bg-[var(--color-surface0)]"
    >
      {theme === 'dark' ? <Sun size={15} data-icon="sun" /> : <Moon size={15} data-icon="moon" />}
    </button>
  );
}
