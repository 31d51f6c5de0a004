// 10,000 tabs opened at start (bench/lib/manyTabs.mjs), one launch with the workspace file as its
// argument, then a plain launch on the same data directory, which opens them again from the
// session. Clocks are epoch milliseconds; "painted" = the first requestAnimationFrame callback
// after the page holds the state.
//
// workspace / session → 10,000 tabs open: from exec until the active tab's caption says it is
//   the 10,000th of the strip and the editor shows its file's first line, painted.
// longest stall while they open: the longest time between two runs of a 50 ms interval timer of
//   the page, from the probe's installation until the tabs are open: how long the page gave no
//   answer to anything.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { Outcome, closeWatched, launchWatched, sleep } from '../lib/launch.mjs';
import { tabHeading } from '../lib/manyTabs.mjs';

const OPEN_TIMEOUT_MS = 120000;

/** The `ready` expression: true once the page exists; it records when the tabs show and the longest stall. */
const openProbe = (count, heading) => `(() => {
  if (location.href === 'about:blank' || !document.documentElement) return false;
  if (!window.__benchTabs) {
    const now = () => performance.timeOrigin + performance.now();
    const probe = window.__benchTabs = { shownAt: 0, stallMs: 0 };
    let last = now();
    const timer = setInterval(() => {
      const at = now();
      probe.stallMs = Math.max(probe.stallMs, at - last);
      last = at;
    }, 50);
    const open = () => {
      const active = document.querySelector('[data-testid="tab-strip"] [data-active]');
      const editor = document.querySelector('.cm-content');
      return !!active && active.textContent.startsWith('${count}.') && !!editor && editor.textContent.includes(${JSON.stringify(heading)});
    };
    const until = now() + ${OPEN_TIMEOUT_MS};
    const frame = () => requestAnimationFrame(() => {
      if (open()) { probe.shownAt = now(); clearInterval(timer); }
      else if (now() > until) { probe.shownAt = -1; clearInterval(timer); }
      else frame();
    });
    frame();
  }
  return true;
})()`;

/** The probe's figures once the page answers: a busy page leaves a waiting script with an error, so it is asked again. */
async function probeWhenOpen(app, deadline) {
  while (Date.now() < deadline) {
    const probe = await app.executeScript('return window.__benchTabs && window.__benchTabs.shownAt ? window.__benchTabs : null;').catch(() => null);
    if (probe) return probe;
    await sleep(1000);
  }
  return null;
}

/** The session as the app last wrote it: the length of its tab order, or 0. */
async function sessionTabs(dataDir) {
  const text = await readFile(join(dataDir, 'com.penwick.app', 'penwick-store.json'), 'utf8').catch(() => '');
  try {
    return JSON.parse(text).workspace?.tabs?.order?.length ?? 0;
  } catch {
    return 0;
  }
}

async function openOnce(binary, files, dataDir, count) {
  const launched = await launchWatched(binary, files, { ready: openProbe(count, tabHeading(count - 1)), env: { XDG_DATA_HOME: dataDir } });
  const { app, execAt } = launched;
  const probe = await probeWhenOpen(app, execAt + OPEN_TIMEOUT_MS + 10000);
  const opened = probe && probe.shownAt > 0;
  const figures = opened
    ? { opened: probe.shownAt - execAt, stall: probe.stallMs }
    : { opened: new Outcome('timeout'), stall: probe ? probe.stallMs : new Outcome('no answer') };
  return { launched, figures, opened };
}

export async function measureManyTabs(binary, workspace) {
  const dataDir = join(workspace.dir, `data-${Date.now()}`);
  const first = await openOnce(binary, [workspace.path], dataDir, workspace.count);
  let session = { opened: new Outcome('not measured'), stall: new Outcome('not measured') };
  try {
    if (first.opened) {
      // The session is written half a second after the last change.
      const deadline = Date.now() + 30000;
      while (Date.now() < deadline && (await sessionTabs(dataDir)) < workspace.count) await sleep(200);
    }
  } finally {
    await closeWatched(first.launched);
  }
  if (first.opened && (await sessionTabs(dataDir)) === workspace.count) {
    const again = await openOnce(binary, [], dataDir, workspace.count);
    await closeWatched(again.launched);
    session = again.figures;
  }
  return { workspace: first.figures, session };
}
