import { useEffect } from 'react';
import type { KeyboardShortcutHandlers } from '@/commands/handlers';
import { guardEditTargets } from '@/commands/editTarget';
import { editFocusedField, focusedField } from '@/commands/fieldEditing';
import { shortcutFor, type ShortcutAction } from '@/commands/shortcutAction';
import { activateTabAt, exitPreview, toggleFilesPanel, toggleMode } from '@/commands/viewCommands';
import { useEditorStore } from '@/stores/editorStore';

type NamedAction = Exclude<ShortcutAction, { tab: number }>;

function run(action: ShortcutAction, handlers: KeyboardShortcutHandlers): void {
  if (typeof action === 'object') {
    activateTabAt(action.tab);
    return;
  }
  const actions: Record<NamedAction, () => void> = {
    ...handlers,
    exitPreview,
    toggleMode,
    toggleFilesPanel,
    undoInField: () => editFocusedField('undo'),
    redoInField: () => editFocusedField('redo'),
    keepInField: () => {},
  };
  actions[action]();
}

/**
 * The page's own shortcuts: one keydown listener on the document, put back whenever the mode,
 * the number of tabs or the handlers change. The view switches read the stores when they run.
 * A key the page acts on is kept from the menu bar's accelerators.
 */
export function useKeyboardShortcuts(handlers: KeyboardShortcutHandlers): void {
  const mode = useEditorStore((s) => s.mode);
  // The count, not the tabs themselves: the frame must not redraw on every keystroke.
  const tabCount = useEditorStore((s) => s.tabs.length);

  useEffect(guardEditTargets, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutFor(event, { mode, tabCount, inField: focusedField() !== null });
      if (action === null) return;
      event.preventDefault();
      run(action, handlers);
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [mode, tabCount, handlers]);
}
