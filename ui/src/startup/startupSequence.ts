import type { UnlistenFn } from '@/platform';

export interface StartupDeps {
  restoreSession: () => Promise<void>;
  openFromPath: (path: string) => Promise<void>;
  /** The paths the shell queued, in arrival order; the shell's queue is emptied. */
  getOpenedFiles: () => Promise<string[]>;
  /** Starts listening to "file-opened"; resolves once the listener is in place. */
  listenFileOpened: (onPath: (path: string) => void) => Promise<UnlistenFn>;
  checkForUpdates: () => unknown;
}

export interface Startup {
  /** Keeps the "file-opened" listener while attached; returns the function that detaches. */
  attach: () => () => void;
  /** Runs the start-up sequence; later calls return the same run. */
  start: () => Promise<void>;
}

interface Listener {
  stopped: boolean;
  unlisten: UnlistenFn | null;
  ready: Promise<void>;
}

// Where announced paths go: before the queue is collected they may also be in it; while the
// queued paths open they wait their turn; afterwards each opens as it comes.
type Phase = 'collecting' | 'opening-queued' | 'live';

/** The announced paths that are not in the queue, one queued copy cancelling one announcement. */
export function withoutQueued(announced: string[], queued: string[]): string[] {
  const left = [...queued];
  return announced.filter((path) => {
    const i = left.indexOf(path);
    if (i < 0) return true;
    left.splice(i, 1);
    return false;
  });
}

/** The queue as the shell answered it; an answer that is not a list counts as a failed collection. */
function queuedPaths(answer: unknown): string[] | null {
  return Array.isArray(answer) ? answer : null;
}

/**
 * The page's start-up: restore the session, then open the handed-over paths (the queued ones in
 * order, then those announced), then start the update check. The listener is in place before
 * the queue is collected, so no path is lost, and nothing is opened before the restore ends.
 */
export function createStartup(deps: StartupDeps): Startup {
  let phase: Phase = 'collecting';
  let early: string[] = [];
  let held: string[] = [];
  let listener: Listener | null = null;
  let attached = 0;
  let run: Promise<void> | null = null;

  const openAnnounced = (path: string) => void deps.openFromPath(path).catch(() => {});

  const announce = (path: string) => {
    if (phase === 'collecting') early.push(path);
    else if (phase === 'opening-queued') held.push(path);
    else openAnnounced(path);
  };

  const startListening = (): Listener => {
    const l: Listener = { stopped: false, unlisten: null, ready: Promise.resolve() };
    l.ready = deps
      .listenFileOpened((path) => {
        if (!l.stopped) announce(path);
      })
      .then(
        (unlisten) => {
          if (l.stopped) unlisten();
          else l.unlisten = unlisten;
        },
        () => {},
      );
    return l;
  };

  const stopListening = () => {
    if (!listener || attached > 0) return;
    listener.stopped = true;
    listener.unlisten?.();
    listener = null;
  };

  // One path that cannot be opened is skipped (its failure is the opener's to report), so the
  // documents after it still open.
  const openQueued = async (queued: string[]) => {
    for (const path of queued) await deps.openFromPath(path).catch(() => {});
  };

  const sequence = async () => {
    // The queue is collected while the session comes back (a round trip saved on the way to the
    // first document); nothing opens before both are done.
    const collected = Promise.resolve(listener?.ready)
      .then(() => deps.getOpenedFiles())
      .then(queuedPaths, () => null);
    await deps.restoreSession().catch(() => {});
    const queued = await collected;
    phase = 'opening-queued';
    const announcedMeanwhile = withoutQueued(early, queued ?? []);
    early = [];
    await openQueued(queued ?? []);
    phase = 'live';
    for (const path of [...announcedMeanwhile, ...held]) openAnnounced(path);
    held = [];
    Promise.resolve()
      .then(deps.checkForUpdates)
      .catch(() => {});
  };

  return {
    attach: () => {
      attached++;
      listener ??= startListening();
      let detached = false;
      return () => {
        if (detached) return;
        detached = true;
        attached--;
        // A remount in the same commit (React's strict mode) keeps the listener it finds.
        queueMicrotask(stopListening);
      };
    },
    start: () => (run ??= sequence()),
  };
}
