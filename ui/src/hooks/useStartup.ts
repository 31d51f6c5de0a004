import { useLayoutEffect, useState } from 'react';
import { getOpenedFiles, listen } from '@/platform';
import { reportFileFailure } from '@/services/failureReport';
import { useUpdateStore } from '@/stores/updateStore';
import { createStartup, type StartupDeps } from '@/startup/startupSequence';

export const FILE_OPENED_EVENT = 'file-opened';

const listenFileOpened: StartupDeps['listenFileOpened'] = (onPath) =>
  listen<unknown>(FILE_OPENED_EVENT, ({ payload }) => {
    if (typeof payload === 'string' && payload !== '') onPath(payload);
  });

/** Opens a handed-over path; a failure is shown to the user, then passed on. */
export function reportingFailures(open: (path: string) => Promise<void>) {
  return async (path: string): Promise<void> => {
    try {
      await open(path);
    } catch (error) {
      reportFileFailure('open', path, error);
      throw error;
    }
  };
}

/** Runs the start-up sequence once, after the frame's first render, and keeps the "file-opened" listener. */
export function useStartup(
  restoreSession: () => Promise<void>,
  openFromPath: (path: string) => Promise<void>,
): void {
  const [startup] = useState(() =>
    createStartup({
      restoreSession,
      openFromPath: reportingFailures(openFromPath),
      getOpenedFiles,
      listenFileOpened,
      checkForUpdates: () => useUpdateStore.getState().checkForUpdates(),
    }),
  );
  // Before the first paint rather than after it: the shell answers the first round trips while
  // the page paints.
  useLayoutEffect(() => {
    const detach = startup.attach();
    void startup.start();
    return detach;
  }, [startup]);
}
