// One launch of an executable under WebKitWebDriver with its process tree watched from the
// start (peak memory, CPU, a hard memory cap that kills the tree), and the X helpers the
// figures use.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { launchApp } from '../../e2e/harness.mjs';
import { TreeWatcher, processStartEpochMs } from './proc.mjs';

const run = promisify(execFile);
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** A figure's value that is not a number: the figure timed out, was refused, or the app was killed. */
export class Outcome {
  constructor(kind, detail = '') {
    Object.assign(this, { kind, detail });
  }
}

/**
 * Starts `binary` with `files` as its arguments. Resolves with { app, watcher, execAt } (execAt:
 * the app process's start, epoch ms). The watcher kills the tree past `capMb`. `ready`: the page
 * expression awaited before it resolves (launchApp's), polled without waiting for the page's load.
 * `env`: extra environment for the app (launchApp's).
 */
export async function launchWatched(binary, files, { capMb = 3072, ready, env } = {}) {
  let watcher;
  let rootPid = null;
  const findRoot = async (app) => {
    if (!rootPid) rootPid = await app.appPid().catch(() => null);
    return rootPid;
  };
  try {
    const app = await launchApp({
      binary,
      files,
      ...(env ? { env } : {}),
      ...(ready ? { ready, pageLoadStrategy: 'none' } : {}),
      onLaunch: (launched) => {
        watcher = new TreeWatcher(() => findRoot(launched), { capMb });
      },
    });
    const execAt = await processStartEpochMs(await app.appPid());
    return { app, watcher, execAt };
  } catch (error) {
    if (watcher) await watcher.stop();
    error.watcher = watcher;
    throw error;
  }
}

export async function closeWatched({ app, watcher }) {
  await watcher.stop();
  await app.close();
}

/** Focuses the app's window for real X key events. */
export async function focusWindow(app) {
  const window = await app.xWindowId();
  await run('xdotool', ['windowfocus', '--sync', window]);
  return window;
}

/** The visible X windows of process `pid` (the main window, and any dialog). */
export async function visibleWindows(pid) {
  const found = await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid)]).catch(() => ({ stdout: '' }));
  return found.stdout.split('\n').filter(Boolean);
}

export async function windowName(id) {
  return (await run('xdotool', ['getwindowname', id]).catch(() => ({ stdout: '' }))).stdout.trim();
}

/** Presses one key chord (e.g. ctrl+shift+p) through the X server; resolves when it was sent. */
export async function pressKey(chord) {
  await run('xdotool', ['key', '--clearmodifiers', chord]);
}

/**
 * Types `text` through the X server, each key pressed and released at once, `delayMs` apart
 * (one xdotool run; its own `type --delay` splits the delay around the release and came out
 * faster than asked). Resolves when the last key was sent.
 */
export async function typeKeys(text, delayMs) {
  const pause = String(delayMs / 1000);
  const script = [...text].flatMap((c, i) => [...(i ? ['sleep', pause] : []), 'key', '--delay', '0', c === ' ' ? 'space' : c]);
  await run('xdotool', script, { timeout: 120000 });
}
