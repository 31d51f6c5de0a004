import { describe, expect, it, vi } from 'vitest';
import { createStartup, withoutQueued, type StartupDeps } from './startupSequence';

function deferred<T = void>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

/**
 * A shell as the page sees it: a path handed over is queued and announced to the listeners in
 * place; collecting the queue empties it. Listening and collecting answer when a test lets them.
 */
function fakeShell() {
  let queue: string[] = [];
  const listeners = new Set<(path: string) => void>();
  const opened: string[] = [];
  const restore = deferred();
  const handOver = (path: string) => {
    queue.push(path);
    for (const l of listeners) l(path);
  };
  const deps: StartupDeps = {
    restoreSession: vi.fn(() => restore.promise),
    openFromPath: vi.fn(async (path: string) => {
      opened.push(path);
      if (path.includes('broken')) throw 'No such file or directory (os error 2)';
    }),
    getOpenedFiles: vi.fn(async () => {
      const collected = queue;
      queue = [];
      return collected;
    }),
    listenFileOpened: vi.fn(async (onPath: (path: string) => void) => {
      listeners.add(onPath);
      return () => void listeners.delete(onPath);
    }),
    checkForUpdates: vi.fn(),
  };
  return { deps, handOver, opened, restore, listeners };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the start-up sequence', () => {
  it('opens nothing before the session is restored, then the queued paths, then the announced ones', async () => {
    const shell = fakeShell();
    shell.handOver('/q/1.md');
    shell.handOver('/q/2.pnws');
    const startup = createStartup(shell.deps);
    startup.attach();
    const run = startup.start();
    await settle();
    shell.handOver('/during-restore.md');
    await settle();
    expect(shell.opened).toEqual([]);
    shell.restore.resolve();
    await run;
    shell.handOver('/later.md');
    await settle();
    expect(shell.opened).toEqual(['/q/1.md', '/q/2.pnws', '/during-restore.md', '/later.md']);
    expect(shell.deps.checkForUpdates).toHaveBeenCalledTimes(1);
  });

  it('loses no path handed over while the queue is being collected, and opens none twice', async () => {
    const shell = fakeShell();
    const collecting = deferred<string[]>();
    const realCollect = shell.deps.getOpenedFiles;
    shell.deps.getOpenedFiles = vi.fn(async () => {
      const collected = await realCollect();
      await collecting.promise;
      return collected;
    });
    shell.handOver('/before.md');
    const startup = createStartup(shell.deps);
    startup.attach();
    shell.handOver('/announced-and-queued.pnws');
    shell.restore.resolve();
    const run = startup.start();
    await vi.waitFor(() => expect(shell.deps.getOpenedFiles).toHaveBeenCalled());
    shell.handOver('/after-collection.md'); // not in the list the shell has already answered
    collecting.resolve([]);
    await run;
    await settle();
    expect(shell.opened).toEqual(['/before.md', '/announced-and-queued.pnws', '/after-collection.md']);
  });

  it('collects the queue while the session is being restored, and opens it only after', async () => {
    const shell = fakeShell();
    shell.handOver('/q.md');
    const startup = createStartup(shell.deps);
    startup.attach();
    const run = startup.start();
    await vi.waitFor(() => expect(shell.deps.getOpenedFiles).toHaveBeenCalled());
    expect(shell.opened).toEqual([]);
    shell.restore.resolve();
    await run;
    expect(shell.opened).toEqual(['/q.md']);
  });

  it('collects the queue only once the listener is in place', async () => {
    const shell = fakeShell();
    const inPlace = deferred();
    const realListen = shell.deps.listenFileOpened;
    shell.deps.listenFileOpened = vi.fn(async (onPath) => {
      await inPlace.promise;
      return realListen(onPath);
    });
    const startup = createStartup(shell.deps);
    startup.attach();
    shell.restore.resolve();
    const run = startup.start();
    await settle();
    expect(shell.deps.getOpenedFiles).not.toHaveBeenCalled();
    inPlace.resolve();
    await run;
    shell.handOver('/x.md');
    await settle();
    expect(shell.opened).toEqual(['/x.md']);
  });

  it('skips a queued path that fails and opens the rest; announced paths fail on their own', async () => {
    const shell = fakeShell();
    ['/a.md', '/broken-b.md', '/c.md'].forEach(shell.handOver);
    const startup = createStartup(shell.deps);
    startup.attach();
    shell.restore.resolve();
    await startup.start();
    shell.handOver('/broken-d.md');
    shell.handOver('/e.md');
    await settle();
    expect(shell.opened).toEqual(['/a.md', '/broken-b.md', '/c.md', '/broken-d.md', '/e.md']);
  });

  it('takes a queue answer that is not a list as a failed collection, and goes on', async () => {
    const shell = fakeShell();
    shell.deps.getOpenedFiles = vi.fn(async () => ({ paths: ['/q.md'] })) as unknown as StartupDeps['getOpenedFiles'];
    const startup = createStartup(shell.deps);
    startup.attach();
    shell.restore.resolve();
    await startup.start();
    expect(shell.deps.checkForUpdates).toHaveBeenCalledTimes(1);
    shell.handOver('/later.md');
    await settle();
    expect(shell.opened).toEqual(['/later.md']);
  });

  it('holds announced paths until the queued ones have opened', async () => {
    const shell = fakeShell();
    const slow = deferred();
    const realOpen = shell.deps.openFromPath;
    shell.deps.openFromPath = vi.fn(async (path: string) => {
      if (path === '/slow.md') await slow.promise;
      return realOpen(path);
    });
    shell.handOver('/slow.md');
    const startup = createStartup(shell.deps);
    startup.attach();
    shell.restore.resolve();
    const run = startup.start();
    await vi.waitFor(() => expect(shell.deps.openFromPath).toHaveBeenCalledWith('/slow.md'));
    shell.handOver('/new.md');
    await settle();
    expect(shell.opened).toEqual([]);
    slow.resolve();
    await run;
    await settle();
    expect(shell.opened).toEqual(['/slow.md', '/new.md']);
  });

  it.each<[string, (deps: StartupDeps) => void, string[]]>([
    ['the restore fails', (d) => (d.restoreSession = vi.fn(async () => Promise.reject('gone'))), ['/q.md', '/a.md']],
    ['collecting the queue fails', (d) => (d.getOpenedFiles = vi.fn(async () => Promise.reject('no'))), ['/a.md']],
    ['listening fails', (d) => (d.listenFileOpened = vi.fn(async () => Promise.reject('denied'))), ['/q.md']],
  ])('goes on quietly when %s', async (_name, breakIt, expected) => {
    const shell = fakeShell();
    shell.handOver('/q.md');
    breakIt(shell.deps);
    const startup = createStartup(shell.deps);
    startup.attach();
    shell.restore.resolve();
    await expect(startup.start()).resolves.toBeUndefined();
    shell.handOver('/a.md');
    await settle();
    expect(shell.opened).toEqual(expected);
    expect(shell.deps.checkForUpdates).toHaveBeenCalledTimes(1);
  });

  it('runs once however often it is started and ignores a failing update check', async () => {
    const shell = fakeShell();
    shell.deps.checkForUpdates = vi.fn(() => {
      throw new Error('offline');
    });
    const startup = createStartup(shell.deps);
    shell.restore.resolve();
    const runs = [startup.start(), startup.start()];
    expect(runs[0]).toBe(runs[1]);
    await runs[0];
    await settle();
    expect(shell.deps.restoreSession).toHaveBeenCalledTimes(1);
    expect(shell.deps.checkForUpdates).toHaveBeenCalledTimes(1);
  });

  it('keeps one listener across a detach and re-attach in the same turn, and drops it on a real detach', async () => {
    const shell = fakeShell();
    const startup = createStartup(shell.deps);
    const detachFirst = startup.attach();
    detachFirst();
    const detachSecond = startup.attach();
    await settle();
    expect(shell.deps.listenFileOpened).toHaveBeenCalledTimes(1);
    expect(shell.listeners.size).toBe(1);
    shell.restore.resolve();
    await startup.start();
    detachSecond();
    await settle();
    expect(shell.listeners.size).toBe(0);
    shell.handOver('/after-unmount.md');
    await settle();
    expect(shell.opened).toEqual([]);
  });
});

describe('withoutQueued', () => {
  it.each<[string[], string[], string[]]>([
    [[], ['/a'], []],
    [['/a', '/b'], ['/a'], ['/b']],
    [['/a', '/a'], ['/a'], ['/a']],
    [['/a'], [], ['/a']],
  ])('announced %j less queued %j is %j', (announced, queued, expected) => {
    expect(withoutQueued(announced, queued)).toEqual(expected);
  });
});
