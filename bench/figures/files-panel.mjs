// The files panel with a workspace of 3 and of 10,000 file entries (bench/lib/workspaces.mjs:
// files on disk, three of them open in tabs), one launch per workspace and run. Clocks are epoch
// milliseconds; "painted" = the first requestAnimationFrame callback after the page holds the state.
//
// workspace handed over → open with its tabs: from exec (the .pnws file as the argument) until the
//   strip holds the three tabs, the editor the active file's first line and the panel its first
//   row, painted.
// tab opened / switched / closed: a click (in the page, on the element the user clicks) until the
//   page shows the result, painted: a row clicked until its tab is active and the editor shows
//   its file; a tab clicked until it is active and the editor shows its file; a tab's close
//   button clicked until the tab is gone. Each the median of REPEATS; before each, the session save
//   of the last change is over and the tree is quiet.
// typing, ms of script per key: KEYS letters through the X server into the active file, 26 ms
//   apart; the median over the keys of keydown until the next task (as in large.mjs).
// scroll: the tree area's scrollTop set to a far line until that line's row is in the page on
//   screen, painted; the median of JUMPS jumps. The same for steps of 3 rows (a wheel's notch).
// drag starts: the pointer pressed on a row (xdotool), then moved 10 px: from sending that move
//   until the row shows as dragged (opacity 0.4), painted. It is dropped back where it was.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { Outcome, closeWatched, focusWindow, launchWatched, sleep, typeKeys } from '../lib/launch.mjs';
import { awaitProbe, installTypingProbe, lineEnd, placeCursor } from '../lib/page.mjs';
import { TABS, headingOf } from '../lib/workspaces.mjs';

const run = promisify(execFile);
const REPEATS = 5;
const JUMPS = 10;
const KEYS = 60;
const KEY_DELAY_MS = 26;
const OPEN_TIMEOUT_MS = 180000;

const PAGE = `
  const now = () => performance.timeOrigin + performance.now();
  const strip = () => document.querySelector('[data-testid="tab-strip"]');
  const tabs = () => [...(strip()?.querySelectorAll('[data-testid^="tab-"]') ?? [])];
  const tabOf = (path) => tabs().find((t) => t.title === path);
  const editorHas = (text) => !!document.querySelector('.cm-content')?.textContent.includes(text);
  const row = (i) => document.querySelector('[data-testid="file-item-entry-' + i + '"]');
  // Resolves with now() in the first frame in which check() holds, or null after timeoutMs.
  const paintedWhen = (check, timeoutMs) => new Promise((resolve) => {
    const until = now() + timeoutMs;
    const frame = () => requestAnimationFrame(() => {
      if (check()) resolve(now());
      else if (now() > until) resolve(null);
      else frame();
    });
    frame();
  });`;

/** The `ready` expression: true once the page exists; it records when the workspace shows. */
const openProbe = (activeHeading) => `(() => {
  if (location.href === 'about:blank' || !document.documentElement) return false;
  if (!window.__benchWorkspace) {
    ${PAGE}
    const probe = window.__benchWorkspace = { shownAt: 0 };
    paintedWhen(() => tabs().length === ${TABS} && editorHas(${JSON.stringify(activeHeading)}) && !!row(0), ${OPEN_TIMEOUT_MS})
      .then((at) => { probe.shownAt = at || -1; });
  }
  return true;
})()`;

/** One click in the page and the wait for its result: the ms it took, or null. */
const clickAndWait = `${PAGE}
  const [action, index, path, heading, done] = arguments;
  const before = tabs().length;
  let target, shown;
  if (action === 'open') {
    target = row(index);
    shown = () => tabOf(path)?.dataset.active !== undefined && editorHas(heading);
  } else if (action === 'switch') {
    target = tabOf(path);
    shown = () => tabOf(path)?.dataset.active !== undefined && editorHas(heading);
  } else {
    target = tabOf(path)?.querySelector('[aria-label="Close tab"]');
    shown = () => !tabOf(path) && tabs().length === before - 1;
  }
  if (!target) return done(null);
  const start = now();
  target.click();
  paintedWhen(shown, 55000).then((at) => done(at === null ? null : at - start));`;

/** Jumps of the tree area to far lines: the ms until each line's row is on screen, painted. */
const scrollJumps = `${PAGE}
  const [lines, done] = arguments;
  const area = document.querySelector('[data-testid="files-tree"]');
  const times = [];
  const onScreen = (i) => {
    const r = row(i), box = area.getBoundingClientRect();
    if (!r) return false;
    const top = r.getBoundingClientRect().top;
    return top >= box.top && top < box.bottom;
  };
  (async () => {
    for (const line of lines) {
      await new Promise((r) => setTimeout(r, 100));
      const start = now();
      area.scrollTop = 4 + line * 22;
      const at = await paintedWhen(() => onScreen(line), 5000);
      times.push(at === null ? null : at - start);
    }
    area.scrollTop = 0;
    done(times);
  })();`;

const median = (values) => {
  const numbers = values.filter((v) => typeof v === 'number').sort((a, b) => a - b);
  return numbers.length ? numbers[numbers.length >> 1] : new Outcome('no answer');
};

// The session is saved 500 ms after the last change; an action measured must not meet that save.
const SESSION_SAVE_MS = 500;

async function quiet(watcher, timeoutMs = 20000) {
  await sleep(SESSION_SAVE_MS + 300);
  await watcher.quietAfter(Date.now(), { timeoutMs });
}

async function tabActions(app, watcher, workspace) {
  const times = { open: [], switch: [], close: [] };
  for (let i = 0; i < REPEATS; i++) {
    const k = i % TABS;
    const args = [k, workspace.paths[k], headingOf(k)];
    for (const action of ['switch', 'close', 'open']) {
      await quiet(watcher, 10000);
      // A page busy for seconds may leave the waiting script with an error: no figure for that click.
      times[action].push(await app.executeAsyncScript(clickAndWait, [action, ...args], 60000).catch(() => null));
    }
  }
  return { open: median(times.open), switch: median(times.switch), close: median(times.close) };
}

async function typing(app, watcher) {
  const position = await app.executeScript(lineEnd, [3]);
  if (position === null || !(await app.executeScript(placeCursor, [position]))) return new Outcome('no editor view');
  await focusWindow(app);
  await quiet(watcher, 10000);
  let typed = 'qz';
  while (typed.length < KEYS) typed += typed.length % 6 === 5 ? ' ' : String.fromCharCode(97 + ((typed.length * 7) % 26));
  await app.executeScript(installTypingProbe, [typed]);
  await typeKeys(typed, KEY_DELAY_MS);
  const probe = await app.executeAsyncScript(awaitProbe('__benchTyping', '(p) => p.editorAt'), [30000], 35000);
  return probe ? median(probe.costs) : new Outcome('timeout');
}

async function scrolling(app, watcher, workspace) {
  if (workspace.count < 1000) return { scroll: new Outcome('n/a'), wheel: new Outcome('n/a') };
  await quiet(watcher, 10000);
  const far = Array.from({ length: JUMPS }, (_, i) => Math.round((((i * 7919) % JUMPS) + 0.5) * (workspace.count / JUMPS)));
  const scroll = median(await app.executeAsyncScript(scrollJumps, [far], 60000));
  await quiet(watcher, 10000);
  const steps = Array.from({ length: JUMPS * 2 }, (_, i) => 100 + 3 * i);
  const wheel = median(await app.executeAsyncScript(scrollJumps, [steps], 60000));
  return { scroll, wheel };
}

async function dragStart(app, watcher, workspace) {
  const window = await focusWindow(app);
  const index = Math.min(1, workspace.count - 1);
  const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', window]);
  const inner = await app.executeScript('return window.innerHeight;');
  const pageTop = Number(/HEIGHT=(\d+)/.exec(stdout)[1]) - inner;
  const box = await app.executeScript(
    `const r = document.querySelector('[data-testid="file-item-entry-${index}"]').getBoundingClientRect(); return [r.left + 30, r.top + r.height / 2];`,
  );
  const [x, y] = [Math.round(box[0]), Math.round(pageTop + box[1])];
  await run('xdotool', ['mousemove', '--window', window, x, y]);
  await quiet(watcher, 10000);
  await run('xdotool', ['mousedown', '1']);
  await app.executeScript(`${PAGE}
    const probe = window.__benchDrag = { draggedAt: 0 };
    paintedWhen(() => row(${index})?.style.opacity === '0.4', 10000).then((at) => { probe.draggedAt = at || -1; });
    return true;`);
  const movedAt = Date.now();
  await run('xdotool', ['mousemove', '--window', window, x, y + 10]);
  const probe = await app.executeAsyncScript(awaitProbe('__benchDrag', '(p) => p.draggedAt'), [10000], 15000);
  await run('xdotool', ['mousemove', '--window', window, x, y]);
  await sleep(100);
  await run('xdotool', ['mouseup', '1']);
  return probe && probe.draggedAt > 0 ? Math.max(0, probe.draggedAt - movedAt) : new Outcome('timeout');
}

/**
 * When the workspace showed, read back once the page answers: a page that is busy for long
 * leaves a waiting WebDriver script with an error, so it is asked again until the deadline.
 */
async function openedAt(app, deadline) {
  while (Date.now() < deadline) {
    const shownAt = await app.executeScript('return window.__benchWorkspace ? window.__benchWorkspace.shownAt : 0;').catch(() => 0);
    if (shownAt) return shownAt;
    await sleep(1000);
  }
  return 0;
}

export async function measureWorkspace(binary, workspace) {
  const launched = await launchWatched(binary, [workspace.path], { ready: openProbe(headingOf(TABS - 1)) });
  const { app, watcher, execAt } = launched;
  try {
    const shownAt = await openedAt(app, execAt + OPEN_TIMEOUT_MS);
    const opened = shownAt > 0 ? shownAt - execAt : new Outcome('timeout');
    if (!(shownAt > 0)) {
      const notOpen = new Outcome('not open');
      return { opened, open: notOpen, switch: notOpen, close: notOpen, perKey: notOpen, scroll: notOpen, wheel: notOpen, drag: notOpen };
    }
    await quiet(watcher, 60000);
    const tabsCost = await tabActions(app, watcher, workspace);
    const perKey = await typing(app, watcher);
    const scrolls = await scrolling(app, watcher, workspace);
    const drag = await dragStart(app, watcher, workspace);
    return { opened, ...tabsCost, perKey, ...scrolls, drag };
  } finally {
    await closeWatched(launched);
  }
}
