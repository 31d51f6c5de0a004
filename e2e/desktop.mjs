// What a test does at the desktop: find the app's windows by name, press real keys, wait for a
// state. Shared by the end-to-end tests.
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

/** Real key presses into a window, as a person types them. */
export async function pressKeys(window, ...keys) {
  await xdotool('windowfocus', '--sync', window);
  for (const key of keys) await xdotool('key', '--clearmodifiers', key);
}

/** The editor's text, read from the mounted view (test-only access to the library's DOM link). */
export const editorText = `
  const content = document.querySelector('[data-testid="editor-container"] .cm-content');
  const view = content && content.cmTile && content.cmTile.root.view;
  return view ? view.state.doc.toString() : null;`;
