// Documents far larger than large.md, made from copies of it, handed over at exec.
//
// 5 MB opened: from exec until the editor's DOM holds the document's first line, painted; peak
//   RSS: the largest sum of VmRSS over the tree, sampled every 50 ms from exec until the tree is
//   quiet (as in large.mjs) after that, at most 15 s more.
// 100 MB opened: one of
//   opened in X s    the editor's DOM holds the first line, painted, within 30 s of exec;
//   refused in X s   the page asked the shell for a message dialog (its text is shown), or a
//                    second window of the app (a native dialog) appeared, before that;
//   killed past 3 GB the tree's RSS passed 3 GB: the bench killed it at once;
//   timeout          none of these within 30 s.
//   Its peak RSS is given with it. The app is always stopped afterwards.
import { Outcome, closeWatched, launchWatched, sleep, visibleWindows, windowName } from '../lib/launch.mjs';
import { awaitProbe, openProbeAsReady } from '../lib/page.mjs';

const CAP_MB = 3072;

export async function measureFiveMb(binary, docs) {
  const ready = openProbeAsReady(docs.firstLine, docs.lastWords);
  const launched = await launchWatched(binary, [docs.fiveMb], { capMb: CAP_MB, ready });
  const { app, watcher, execAt } = launched;
  try {
    const probe = await app.executeAsyncScript(awaitProbe('__benchOpen', '(p) => p.editorAt'), [60000], 65000).catch(() => null);
    if (probe) await watcher.quietAfter(probe.editorAt, { timeoutMs: 15000 });
    return {
      shown: probe ? probe.editorAt - execAt : new Outcome(watcher.capped ? 'killed past 3 GB' : 'timeout'),
      peakMb: watcher.peakMb,
    };
  } finally {
    await closeWatched(launched);
  }
}

const withTime = (outcome, ms) => Object.assign(outcome, { ms });

/** The page's answer: the editor showing the document, or a message dialog asked for. */
async function pageOutcome({ app, execAt }) {
  const probe = await app.executeAsyncScript(
    awaitProbe('__benchOpen', '(p) => p.editorAt || p.messages.length'), [30000], 35000);
  if (!probe) return new Promise(() => {}); // the bench side decides
  const message = probe.messages[0];
  if (probe.editorAt) return withTime(new Outcome('opened', message ? `with "${message.text}"` : ''), probe.editorAt - execAt);
  return withTime(new Outcome('refused', `"${message.text}"`), message.at - execAt);
}

/** The bench side's answer: killed at the cap, crashed, a native dialog, or the deadline. */
async function processOutcome({ app, watcher, execAt }) {
  const pid = await app.appPid();
  while (Date.now() < execAt + 30000) {
    if (watcher.capped) return withTime(new Outcome('killed past 3 GB'), Date.now() - execAt);
    // A process missing from one sample may only be between two reads of the tree: look again.
    if (watcher.lost && (await sleep(700), watcher.lost)) return withTime(new Outcome('crashed', watcher.lost), Date.now() - execAt);
    const windows = await visibleWindows(pid);
    if (windows.length > 1) return withTime(new Outcome('refused', `a window "${await windowName(windows.at(-1))}"`), Date.now() - execAt);
    await sleep(250);
  }
  return withTime(new Outcome('timeout'), 30000);
}

export async function measureHundredMb(binary, docs) {
  let launched;
  const startedAt = Date.now();
  try {
    const ready = openProbeAsReady(docs.firstLine, '\u0000none');
    launched = await launchWatched(binary, [docs.hundredMb], { capMb: CAP_MB, ready });
  } catch (error) {
    const capped = error.watcher?.capped;
    const outcome = new Outcome(capped ? 'killed past 3 GB' : 'no session', capped ? '' : String(error.message).split('\n')[0]);
    return { outcome: withTime(outcome, Date.now() - startedAt), peakMb: error.watcher?.peakMb ?? 0 };
  }
  try {
    const outcome = await Promise.race([pageOutcome(launched).catch(() => new Promise(() => {})), processOutcome(launched)]);
    return { outcome, peakMb: launched.watcher.peakMb };
  } finally {
    launched.watcher.kill();
    await closeWatched(launched).catch(() => {});
  }
}
