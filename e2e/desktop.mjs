// What a test does at the desktop, as a user's input would arrive through the X server: find the
// app's windows by name, press real keys, move the pointer, wait for a state.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const xdotool = (...args) => run('xdotool', args.map(String));

// The window's type as GTK states it ("_NET_WM_WINDOW_TYPE_DIALOG", "…_POPUP_MENU"), or ''.
async function windowType(id) {
  const { stdout } = await run('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']).catch(() => ({ stdout: '' }));
  return /= (\S+)/.exec(stdout)?.[1] ?? '';
}

/**
 * Visible dialogs of the process whose title is exactly `title`. The main window is no dialog:
 * until the page names it, it is called "Penwick" as well, like the app's messages.
 */
export async function dialogsNamed(pid, title) {
  let ids = [];
  try {
    const { stdout } = await xdotool('search', '--onlyvisible', '--pid', pid, '--name', '.');
    ids = stdout.split('\n').filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
  const named = [];
  for (const id of ids) {
    const name = await xdotool('getwindowname', id).then((r) => r.stdout.trim(), () => '');
    if (name === title && (await windowType(id)) === '_NET_WM_WINDOW_TYPE_DIALOG') named.push(id);
  }
  return named;
}

/** Polls `read` until `check` holds for its value; fails with the last value seen. */
export async function until(read, check, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  let value;
  while (Date.now() < deadline) {
    value = await read();
    if (check(value)) return value;
    await sleep(100);
  }
  assert.fail(`timed out waiting for ${what}; last: ${JSON.stringify(value)}`);
}

// A dialog of GTK can take seconds to map on a loaded machine.
export async function waitForWindow(pid, title, timeoutMs = 20000) {
  const found = await until(() => dialogsNamed(pid, title), (ids) => ids.length > 0, `a dialog named ${title}`, timeoutMs);
  return found[found.length - 1];
}

export async function waitForNoWindow(pid, title, timeoutMs = 20000) {
  await until(() => dialogsNamed(pid, title), (ids) => ids.length === 0, `no dialog named ${title}`, timeoutMs);
}

/** Visible windows of the process, named or not (menus and dialogs included). */
export async function visibleWindows(pid) {
  const { stdout } = await xdotool('search', '--onlyvisible', '--pid', pid).catch(() => ({ stdout: '' }));
  return stdout.split('\n').filter(Boolean);
}

/** Waits for a visible window of the process that is not one of `known` (a dialog it opens). */
export async function waitForNewWindow(pid, known, what = 'a new window', timeoutMs = 20000) {
  const found = await until(
    async () => (await visibleWindows(pid)).filter((id) => !known.includes(id)),
    (ids) => ids.length > 0, what, timeoutMs);
  return found[0];
}

/** Waits until the process has ended. */
export async function waitForExit(pid, timeoutMs = 20000) {
  await until(() => readFile(`/proc/${pid}/stat`, 'utf8').catch(() => null), (stat) => stat === null,
    `process ${pid} to end`, timeoutMs);
}

async function tap(keys) {
  for (const key of keys) {
    await xdotool('key', '--clearmodifiers', key);
    await sleep(60); // keys typed by a person never arrive in the same instant
  }
}

/** Presses each key (xdotool names: "ctrl+2", "Escape") with the X focus on `window`. */
export async function pressKeys(window, ...keys) {
  await xdotool('windowfocus', '--sync', window);
  await tap(keys);
}

/**
 * Return in GTK's open dialog after a location typed into it. The dialog takes a typed location
 * only once typing has paused for 150 ms (a timer of its own, which nothing outside it shows); a
 * Return before that is lost. Its save dialog has no such timer.
 */
export async function confirmTypedLocation() {
  await sleep(300);
  await tap(['Return']);
}

/** The process's menus that are shown now (of the menu bar, or a context menu). */
async function shownMenus(pid) {
  const menus = [];
  for (const id of await visibleWindows(pid))
    if ((await windowType(id)) === '_NET_WM_WINDOW_TYPE_POPUP_MENU') menus.push(id);
  return menus;
}

/**
 * Opens a menu of the menu bar and walks it with `keys` ("Down", "Right", "Return"). `open` is
 * the key that opens it ("F10") or a function that clicks its title. The opening key goes through
 * the page first, and keys pressed before the menu holds the keyboard would go there too, in
 * any order with the menu's: so the walk waits until the menu is shown.
 */
export async function walkMenu(pid, window, open, ...keys) {
  await until(() => shownMenus(pid), (menus) => menus.length === 0, 'the last menu to close');
  await xdotool('windowfocus', '--sync', window);
  if (typeof open === 'function') await open();
  else await tap([open]);
  await until(() => shownMenus(pid), (menus) => menus.length > 0, 'the menu to open');
  await tap(keys);
}

/** The editor's text, read from the mounted view (test-only access to the library's DOM link). */
export const editorText = `
  const content = document.querySelector('[data-testid="editor-container"] .cm-content');
  const view = content && content.cmTile && content.cmTile.root.view;
  return view ? view.state.doc.toString() : null;`;

/**
 * Where the page's viewport sits inside the X window (below the menu bar): the pointer is moved
 * to a known window point and the page reports where it saw it.
 */
export async function viewportOffset(app, window) {
  await app.executeScript(`
    window.__pointerSeen = null;
    document.addEventListener('mousemove', (e) => { window.__pointerSeen = [e.clientX, e.clientY]; }, { once: true });`);
  const [wx, wy] = [300, 300];
  await xdotool('mousemove', '--window', window, wx - 1, wy - 1);
  await xdotool('mousemove', '--window', window, wx, wy);
  const [cx, cy] = await app.waitFor('window.__pointerSeen');
  return { x: wx - cx, y: wy - cy };
}

/** The centre of the element `css` in window coordinates. */
export async function centreOf(app, offset, css) {
  const [x, y] = await app.executeScript(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     return [r.x + r.width / 2, r.y + r.height / 2];`,
    [css],
  );
  return { x: Math.round(x + offset.x), y: Math.round(y + offset.y) };
}

/** Presses the primary button at `from`, moves to `to` in small steps, and releases it there. */
export async function drag(window, from, to, steps = 20) {
  await xdotool('mousemove', '--window', window, from.x, from.y);
  await xdotool('mousedown', 1);
  for (let i = 1; i <= steps; i++) {
    const x = Math.round(from.x + ((to.x - from.x) * i) / steps);
    const y = Math.round(from.y + ((to.y - from.y) * i) / steps);
    await xdotool('mousemove', '--window', window, x, y);
    await sleep(20); // a hand moves over time; the library reads each move
  }
  await xdotool('mouseup', 1);
}

/** A click of `button` (1 primary, 2 middle) at a window point. */
export async function clickAt(window, point, button = 1) {
  await xdotool('mousemove', '--window', window, point.x, point.y);
  await xdotool('click', button);
}

/** Waits until `check` resolves true (a throw counts as not yet). */
export async function waitUntil(check, what, timeoutMs = 15000) {
  await until(() => check().catch((e) => e), (v) => v === true, what, timeoutMs);
}

/**
 * Starts to record the "menu-event"s that reach the page (the page still acts on them), for
 * `menuEventsSoFar`.
 */
export async function recordMenuEvents(app) {
  await app.executeScript(`
    if (!window.__menuRecord) {
      const record = (window.__menuRecord = { events: [], before: null, sentinel: false });
      const inbox = window.__PENWICK_IPC__;
      const emit = inbox.emit.bind(inbox);
      inbox.emit = (name, payload) => {
        if (name === 'menu-event' && payload === 'menu-toggle-preview' && record.sentinel) {
          record.sentinel = false;
          record.before = record.events;
          record.events = [];
          return;
        }
        if (name === 'menu-event') record.events.push(payload);
        emit(name, payload);
      };
      window.addEventListener('keydown', (e) => {
        if (record.sentinel && e.ctrlKey && e.shiftKey && e.key === 'P') e.stopImmediatePropagation();
      }, true);
    }
    window.__menuRecord.events = [];`);
}

/**
 * The menu's events since `recordMenuEvents`, once every key pressed before has had its answer
 * from the menu. The web view hands the page one key after another, and a key that the page left
 * unhandled goes to the menu before the page's answer to the next key is in: so a last key
 * (Ctrl+Shift+P, kept from the page, so that the menu acts on it, and its event kept from the
 * page too) brings its event after those of all keys before it.
 */
export async function menuEventsSoFar(app, window) {
  await app.executeScript('window.__menuRecord.sentinel = true;');
  await pressKeys(window, 'ctrl+shift+p');
  await app.waitFor('!window.__menuRecord.sentinel');
  return app.executeScript('return window.__menuRecord.before;');
}

/**
 * Notes, at each `type` event ("mousedown", "keydown") that reaches the page from now on,
 * whether the page expression `holds`. The web view hands the page such events one after
 * another, so what a later press notes is what the earlier ones had done: the proof that an
 * earlier press did NOT do something.
 */
export async function noteAtEach(app, type, holds) {
  await app.executeScript(`
    window.__notes = [];
    window.__noteHolds = () => !!(${holds});
    window.__noteListeners ??= {};
    if (!window.__noteListeners[arguments[0]]) {
      window.__noteListeners[arguments[0]] = true;
      document.addEventListener(arguments[0], (e) => {
        if (e.type === window.__noteType) window.__notes.push(window.__noteHolds());
      }, true);
    }
    window.__noteType = arguments[0];`, [type]);
}

/** The notes of `noteAtEach`, once there are `count` of them. */
export async function notes(app, count) {
  await app.waitFor(`window.__notes.length >= ${count}`);
  return app.executeScript('return window.__notes;');
}

/**
 * A page expression: the fonts are in and no transition or animation is running, but for those
 * that never end (the editor's blinking caret).
 */
export const pageAtRest = `document.fonts.status === 'loaded' && document.getAnimations().every((a) =>
  a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity)`;

/** Two animation frames: the web view has drawn what the page holds now. */
export function painted(app) {
  return app.executeAsyncScript(`const done = arguments[0];
    requestAnimationFrame(() => requestAnimationFrame(() => done()));`);
}

/** The editor's top line (the document position of the line block at its top edge). */
export const editorTopLine = `
  const view = document.querySelector('[data-testid="editor-container"] .cm-content').cmTile.root.view;
  return view.lineBlockAtHeight(view.scrollDOM.scrollTop).from;`;

/**
 * The editor's top line once it has held still for three frames in a row: the view goes on
 * correcting its estimated line heights, and scrolling, for a few frames after a jump.
 */
export async function settledEditorTop(app) {
  let last = -1;
  for (let same = 0; same < 3; ) {
    await app.executeAsyncScript(`const done = arguments[0];
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0)));`);
    const now = await app.executeScript(editorTopLine);
    same = now === last ? same + 1 : 0;
    last = now;
  }
  return last;
}

/** Turns the wheel down over the element `area` `times` steps, each once `scroller` has moved. */
export async function wheelDown(app, window, offset, area, scroller, times) {
  const centre = await centreOf(app, offset, area);
  await xdotool('mousemove', '--window', window, centre.x, centre.y);
  const scrolled = `return document.querySelector(arguments[0]).scrollTop;`;
  for (let i = 0; i < times; i++) {
    const before = await app.executeScript(scrolled, [scroller]);
    await xdotool('click', 5);
    await until(() => app.executeScript(scrolled, [scroller]), (top) => top > before, 'the wheel step to scroll');
  }
}

/** Turns the wheel down over the shown editor; resolves with its settled top line. */
export async function wheelEditorDown(app, window, offset, times) {
  const editor = '[data-testid="editor-container"]';
  await wheelDown(app, window, offset, editor, `${editor} .cm-scroller`, times);
  return settledEditorTop(app);
}
