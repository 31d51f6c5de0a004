import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { createPortal } from 'react-dom';
import { IS_MAC } from '@/commands/keys';
import {
  addNewFolder,
  addUntitledToFolder,
  moveFileToFolder,
  removeFileFromPanel,
  removeFolderFromMenu,
  revealFile,
} from '@/commands/treeCommands';
import { menuMaxHeight, menuPosition } from '@/lib/popupPlacement';
import { findNodeById } from '@/lib/tree';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { menuEntries, type ContextMenuTarget, type MenuAction } from './menuItems';

export type { ContextMenuTarget } from './menuItems';

export interface ContextMenuProps {
  target: ContextMenuTarget;
  onClose: () => void;
  onOpenFile: (path: string) => void;
  onStartRename: (nodeId: string) => void;
}

type Callbacks = Omit<ContextMenuProps, 'target' | 'onClose'>;

/** Runs one item on the target's entry; an entry that is gone takes no action but "New Virtual Folder". */
async function runAction(action: MenuAction, nodeId: string, panel: Callbacks): Promise<void> {
  if (action.kind === 'new-folder') return panel.onStartRename(addNewFolder());
  const node = findNodeById(useWorkspaceStore.getState().tree, nodeId);
  if (!node) return;
  const path = node.type === 'file' ? node.path : '';
  switch (action.kind) {
    case 'open':
      return panel.onOpenFile(path);
    case 'reveal':
      return revealFile(path);
    case 'rename':
    case 'rename-folder':
      return panel.onStartRename(nodeId);
    case 'move':
      return moveFileToFolder(nodeId, action.folderId);
    case 'remove-file':
      return removeFileFromPanel(nodeId);
    case 'new-file':
      return addUntitledToFolder(nodeId);
    case 'remove-folder':
      return removeFolderFromMenu(nodeId);
  }
}

/** Closes the menu on a press outside its box and on Escape anywhere, while it is shown. */
function useDismiss(box: React.RefObject<HTMLElement | null>, onClose: () => void): void {
  useEffect(() => {
    const onPress = (e: MouseEvent) => {
      if (!box.current?.contains(e.target as Node)) onClose();
    };
    // Caught on the way down and stopped there: the Escape that closes the menu does nothing else
    // (it leaves the preview as it is).
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.stopImmediatePropagation();
      onClose();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [box, onClose]);
}

/**
 * The menu's place: at the pointer, moved so that all of it is inside the window. Measured
 * before the first paint and after every change of its items.
 */
function usePlaceInWindow(box: React.RefObject<HTMLElement | null>, x: number, y: number): CSSProperties {
  const [place, setPlace] = useState({ left: x, top: y });
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const size = { width: element.offsetWidth, height: element.offsetHeight };
    const next = menuPosition(x, y, size, { width: window.innerWidth, height: window.innerHeight });
    setPlace((old) => (old.left === next.left && old.top === next.top ? old : next));
  });
  return { ...place, maxHeight: menuMaxHeight(window.innerHeight) };
}

/** The menu of a right click on a files-panel row, at the pointer and inside the window, above everything. */
export function ContextMenu({ target, onClose, ...panel }: ContextMenuProps) {
  const tree = useWorkspaceStore((s) => s.tree);
  const box = useRef<HTMLDivElement>(null);
  useDismiss(box, onClose);
  const place = usePlaceInWindow(box, target.x, target.y);

  const choose = async (action: MenuAction) => {
    await runAction(action, target.nodeId, panel);
    onClose();
  };

  return createPortal(
    <div
      ref={box}
      data-testid="context-menu"
      role="menu"
      style={place}
      className="fixed z-[9999] min-w-[180px] py-1 overflow-y-auto overscroll-contain rounded border border-[var(--color-border)] bg-[var(--color-mantle)] shadow-lg"
    >
      {menuEntries(tree, target.nodeType, IS_MAC).map((entry, i) =>
        entry === 'separator' ? (
          <div key={i} role="separator" className="h-px my-1 bg-[var(--color-border)]" />
        ) : (
          <button
            key={i}
            type="button"
            role="menuitem"
            onClick={() => void choose(entry.action)}
            className="block w-full text-left text-xs px-3 py-1.5 text-[var(--color-text)] hover:bg-[var(--color-surface0)]"
          >
            {entry.label}
          </button>
        ),
      )}
    </div>,
    document.body,
  );
}
