// Real keys and pointer moves through the X server (xdotool), as a user's would arrive, and the
// mapping from page coordinates to the app window's coordinates.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export const xdotool = (...args) => run('xdotool', args.map(String));

/** Presses each key (xdotool names: "ctrl+2", "Escape") with the X focus on `window`. */
export async function pressKeys(window, ...keys) {
  await xdotool('windowfocus', '--sync', window);
  for (const key of keys) {
    await xdotool('key', '--clearmodifiers', key);
    await sleep(60); // keys typed by a person never arrive in the same instant
  }
}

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
