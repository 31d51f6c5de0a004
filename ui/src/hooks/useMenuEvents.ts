import { useEffect, useRef } from 'react';
import { menuActions, type MenuTargets } from '@/commands/menuTable';
import { listen } from '@/platform';

export type { MenuTargets } from '@/commands/menuTable';
export const MENU_EVENT = 'menu-event';

/** Runs the menu bar's clicks, relayed by the shell as "menu-event", while the frame is mounted. */
export function useMenuEvents(targets: MenuTargets): void {
  const targetsRef = useRef(targets);
  targetsRef.current = targets;
  useEffect(() => {
    let stopped = false;
    let unlisten: (() => void) | undefined;
    listen<unknown>(MENU_EVENT, ({ payload }) => {
      if (typeof payload !== 'string') return;
      menuActions(targetsRef.current).get(payload)?.();
    }).then(
      (stop) => (stopped ? stop() : (unlisten = stop)),
      () => {},
    );
    return () => {
      stopped = true;
      unlisten?.();
    };
  }, []);
}
