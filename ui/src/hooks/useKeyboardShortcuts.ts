import { useEffect } from 'react';
import type { KeyboardShortcutHandlers } from '@/commands/handlers';
import { shortcutFor, type ShortcutAction } from '@/commands/shortcutAction';
import { activateTabAt, exitPreview, toggleFilesPanel, toggleMode } from '@/commands/viewCommands';
import { useEditorStore } from '@/stores/editorStore';

type NamedAction = Exclude<ShortcutAction, { tab: number }>;

function run(action: ShortcutAction, handlers: KeyboardShortcutHandlers): void {
  if (typeof action === 'object') {
    activateTabAt(action.tab);
    return;
  }
  const actions: Record<NamedAction, () => void> = { ...handlers, exitPreview, toggleMode, toggleFilesPanel };
  actions[action]();
}

/**
 * The page's own shortcuts: one keydown listener on the document, put back whenever the mode,
 * the number of tabs or the handlers change. The view switches read the stores when they run.
 */
export function useKeyboardShortcuts(handlers: KeyboardShortcutHandlers): void {
  const mode = useEditorStore((s) => s.mode);
  // The count, not the tabs themselves: the frame must not redraw on every keystroke.
  const tabCount = useEditorStore((s) => s.tabs.length);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutFor(event, { mode, tabCount });
      if (action === null) return;
      event.preventDefault();
      run(action, handlers);
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [mode, tabCount, handlers]);
}
