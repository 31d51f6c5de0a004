// What a test does at the desktop, as a user's input would arrive through the X server: find the
// app's windows by name, press real keys, move the pointer, wait for a state.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const xdotool = (...args) => run('xdotool', args.map(String));

/** Visible windows of the process whose name is exactly `title`. */
export async function windowsNamed(pid, title) {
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
    if (name === title) named.push(id);
  }
  return named;
}

/** Polls `read` until `check` holds for its value; fails with the last value seen. */
export async function until(read, check, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let value;
  while (Date.now() < deadline) {
    value = await read();
    if (check(value)) return value;
    await sleep(100);
  }
  assert.fail(`timed out waiting for ${what}; last: ${JSON.stringify(value)}`);
}

export async function waitForWindow(pid, title, timeoutMs = 10000) {
  const found = await until(() => windowsNamed(pid, title), (ids) => ids.length > 0, `a window named ${title}`, timeoutMs);
  return found[found.length - 1];
}

export async function waitForNoWindow(pid, title, timeoutMs = 10000) {
  await until(() => windowsNamed(pid, title), (ids) => ids.length === 0, `no window named ${title}`, timeoutMs);
}

/** Presses each key (xdotool names: "ctrl+2", "Escape") with the X focus on `window`. */
export async function pressKeys(window, ...keys) {
  await xdotool('windowfocus', '--sync', window);
  for (const key of keys) {
    await xdotool('key', '--clearmodifiers', key);
    await sleep(60); // keys typed by a person never arrive in the same instant
  }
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
