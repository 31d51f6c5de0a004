// The benchmark document (large.md) in the app, one launch per run. Every clock is an epoch
// millisecond; page times come from the probes in bench/lib/page.mjs ("painted" = the first
// requestAnimationFrame after the DOM holds the content).
//
// handed over → editor showing it: from the app process's start (exec, with large.md as its
//   argument) until the editor's DOM (.cm-content) holds the document's first line, painted.
// handed over → preview rendered: from exec until the preview's DOM holds the document's first
//   block and its last block (a word of the last line), painted (the pane may be hidden).
// → CPU quiet (whole process tree): from exec until the tree's CPU time (utime + stime of the
//   app and all its WebKit processes, /proc, sampled every 50 ms) grows by at most two clock
//   ticks (20 ms) over 500 ms; the figure is the start of that quiet window, which must come
//   after both of the above.
// idle RSS: VmRSS of every process of the tree, summed (and by UI / web / network process),
//   1 s after the tree went quiet.
// toggle to preview, key → painted: from just before xdotool sends Ctrl+Shift+P (a real X key)
//   until the preview container is on screen (non-empty box) holding the document's first
//   line, painted. Then toggled back the same way (recorded as "back to the editor").
// 200 keys: the cursor is put at the end of the document's first paragraph line (or one in the
//   middle of the document) through the editor's view, then 200 letters and spaces go in through
//   the X server, one key each 26 ms (xdotool).
//   lag after the last key: from xdotool having sent the last key until the editor's DOM holds
//     the whole typed text, painted. The preview's lag (until a changed preview block holds the
//     end of the typed text, painted) is recorded beside it.
//   tree CPU for the 200 keys: the tree's CPU time from just before the first key until the
//     tree is quiet again (as above) after the last.
//   ms of script per key: median over the keys of keydown (a capture listener) until the next
//     task starts (a MessageChannel message posted in that listener): the key's synchronous
//     handling and its microtasks.
import { Outcome, closeWatched, focusWindow, launchWatched, pressKey, sleep, typeKeys } from '../lib/launch.mjs';
import { sampleTree } from '../lib/proc.mjs';
import {
  awaitProbe, firstScriptTime, openProbeAsReady, installTogglePaneProbe, installTypingProbe, lineEnd, placeCursor,
} from '../lib/page.mjs';

const KEYS = 200;
const KEY_DELAY_MS = 26;

/** 200 lower-case letters and single spaces, starting with letters no word of the document has. */
function typedText() {
  let text = 'qz';
  while (text.length < KEYS) text += Math.random() < 0.18 && !text.endsWith(' ') ? ' ' : String.fromCharCode(97 + Math.floor(Math.random() * 26));
  return `${text.slice(0, KEYS - 1)}x`;
}

/** Waits for the tree to go quiet after `after`; the quiet moment, or null after the timeout. */
async function quietAt(watcher, after, timeoutMs = 30000) {
  const quiet = await watcher.quietAfter(after, { timeoutMs });
  return quiet ? quiet.at : null;
}

async function measureOpen(app, watcher, execAt) {
  // The probe is read back only when the tree has gone quiet, so that reading does not wake it.
  let after = execAt;
  for (;;) {
    const quiet = await quietAt(watcher, after, 60000 - (Date.now() - execAt));
    const probe = await app.executeScript('return window.__benchOpen;');
    const shown = Math.max(probe.editorAt, probe.previewAt);
    const result = {
      // Read once the page has loaded (the session does not wait for that).
      firstScript: (await app.executeScript(firstScriptTime)) - execAt,
      editorShown: probe.editorAt ? probe.editorAt - execAt : new Outcome('timeout'),
      previewRendered: probe.previewAt ? probe.previewAt - execAt : new Outcome('timeout'),
      late: probe.late,
    };
    if (quiet === null) return { ...result, cpuQuiet: new Outcome('timeout') };
    if (probe.editorAt && probe.previewAt && quiet >= shown) return { ...result, cpuQuiet: quiet - execAt };
    // Quiet before the document showed: wait for the next quiet moment after it (or after now).
    after = probe.editorAt && probe.previewAt ? shown : Date.now();
  }
}

async function idleRss(watcher) {
  await sleep(1000);
  const sample = await sampleTree(watcher.pids);
  return { total: sample.rssMb, ...sample.byRole };
}

async function toggleTo(app, target, firstLine) {
  await app.executeScript(installTogglePaneProbe, [target, firstLine]);
  const pressedAt = Date.now();
  await pressKey('ctrl+shift+p');
  const probe = await app.executeAsyncScript(awaitProbe('__benchToggle', '(p) => p.shownAt'), [10000], 15000);
  return probe ? probe.shownAt - pressedAt : new Outcome('timeout');
}

async function measureTyping(app, watcher, line) {
  const position = await app.executeScript(lineEnd, [line]);
  if (position === null || !(await app.executeScript(placeCursor, [position]))) return { lag: new Outcome('no editor view') };
  await focusWindow(app);
  await sleep(300);
  const typed = typedText();
  await app.executeScript(installTypingProbe, [typed]);
  const before = await sampleTree(watcher.pids);
  await typeKeys(typed, KEY_DELAY_MS);
  const lastSentAt = Date.now();
  const probe = await app.executeAsyncScript(awaitProbe('__benchTyping', '(p) => p.editorAt'), [60000], 65000);
  if (!probe) return { lag: new Outcome('timeout') };
  const preview = await app.executeAsyncScript(awaitProbe('__benchTyping', '(p) => p.previewAt'), [10000], 15000);
  const quiet = await quietAt(watcher, lastSentAt, 60000);
  const afterSample = watcher.samples.findLast((s) => quiet !== null && s.at <= quiet);
  const costs = [...probe.costs].sort((a, b) => a - b);
  return {
    lag: probe.editorAt - lastSentAt,
    previewLag: preview ? Math.max(0, preview.previewAt - lastSentAt) : new Outcome('timeout'),
    cpu: afterSample ? afterSample.cpuMs - before.cpuMs : new Outcome('timeout'),
    perKey: costs.length ? costs[costs.length >> 1] : new Outcome('no keys seen'),
    keysSeen: probe.keys,
  };
}

export async function measureLarge(binary, docs) {
  const launched = await launchWatched(binary, [docs.large], { ready: openProbeAsReady(docs.firstLine, docs.lastWords) });
  const { app, watcher, execAt } = launched;
  try {
    const open = await measureOpen(app, watcher, execAt);
    const rss = await idleRss(watcher);
    await focusWindow(app);
    const toggle = await toggleTo(app, 'preview', docs.firstLine);
    const back = await toggleTo(app, 'editor', docs.firstLine);
    await quietAt(watcher, Date.now(), 20000);
    const top = await measureTyping(app, watcher, docs.topLine);
    const middle = await measureTyping(app, watcher, docs.middleLine);
    return { ...open, rss, toggle, back, top, middle };
  } finally {
    await closeWatched(launched);
  }
}
