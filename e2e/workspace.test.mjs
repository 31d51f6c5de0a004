// Documents, workspaces and the session in the real app, driven as a user drives it: keys into
// the window, the real GTK file dialogs, files on disk, and a restart on the same data directory.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import { pressKeys as pressWindowKeys, waitUntil } from './desktop.mjs';

const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xdotool = (...args) => run('xdotool', args);

async function visibleWindows(app) {
  const pid = await app.appPid();
  const { stdout } = await xdotool('search', '--onlyvisible', '--pid', String(pid)).catch(() => ({ stdout: '' }));
  return stdout.split('\n').filter(Boolean);
}

/** Sends keys to the app's main window, as typed on the keyboard. */
// Real key events through the X server into the app's window. (Events sent to the window
// itself fail once Ctrl+Q has destroyed it, before the key releases are sent.)
async function pressKeys(app, ...keys) {
  await pressWindowKeys(await app.xWindowId(), ...keys);
}

/**
 * Waits for a file dialog of the app, types a full path into it and confirms, as a user does:
 * keys go through the X server to the focused dialog. In the open dialog Ctrl+L opens the
 * location field; the save dialog's name field (selected, replaced) takes a path.
 */
async function answerFileDialog(app, before, path, { replaceName = false } = {}) {
  let dialog;
  const deadline = Date.now() + 15000;
  while (!dialog && Date.now() < deadline) {
    dialog = (await visibleWindows(app)).find((id) => !before.includes(id));
    if (!dialog) await sleep(100);
  }
  assert.ok(dialog, 'no file dialog appeared');
  await xdotool('windowfocus', '--sync', dialog);
  await xdotool('key', '--clearmodifiers', replaceName ? 'ctrl+a' : 'ctrl+l');
  await xdotool('type', '--clearmodifiers', '--delay', '30', path);
  // GTK's file chooser takes a typed location only once typing has paused for 150 ms (its own
  // timer); a Return before that moves the list to the typed folder instead of answering.
  await sleep(300);
  await xdotool('key', '--clearmodifiers', 'Return');
}

const title = async (app) => (await app.invoke('window.title', { label: 'main' })).value;
const editorText = (app) =>
  app.executeScript(`return [...document.querySelectorAll('.cm-content .cm-line')].map((l) => l.textContent).join('\\n');`);
const statusText = (app) => app.executeScript(`return document.querySelector('[data-testid="status-bar"]').textContent;`);

async function findFile(dir, name) {
  for (const entry of await readdir(dir, { withFileTypes: true, recursive: true })) {
    if (entry.isFile() && entry.name === name) return join(entry.parentPath ?? entry.path, entry.name);
  }
  return null;
}

async function focusEditorAtEnd(app) {
  await app.executeScript(`document.querySelector('.cm-content').focus();`);
  await pressKeys(app, 'ctrl+End');
}

describe('documents through the real dialogs', () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(async () => app?.close());

  test('Ctrl+O opens a file through the dialog; an edit saved with Ctrl+S is on disk and the tab clean', async () => {
    const path = join(app.dirs.files, 'note.md');
    await writeFile(path, '# Note\n\nfirst line');
    await waitUntil(async () => (await title(app)) === 'Untitled — Penwick', 'the start title');
    const windows = await visibleWindows(app);
    await pressKeys(app, 'ctrl+o');
    await answerFileDialog(app, windows, path);
    await waitUntil(async () => (await editorText(app)) === '# Note\n\nfirst line', 'the file in the editor');
    assert.equal(await title(app), 'note.md — Penwick');

    await focusEditorAtEnd(app);
    await xdotool('type', '--delay', '30', ' and more');
    await waitUntil(async () => (await title(app)) === 'note.md• — Penwick', 'the dirty mark');
    await pressKeys(app, 'ctrl+s');
    await waitUntil(async () => (await readFile(path, 'utf8')) === '# Note\n\nfirst line and more', 'the file written');
    await waitUntil(async () => (await title(app)) === 'note.md — Penwick', 'the tab clean again');
  });
});

describe('workspace files and the session', () => {
  let shared;
  let files;
  before(async () => {
    shared = await mkdtemp(join(tmpdir(), 'penwick-e2e-session-'));
    files = { a: join(shared, 'alpha.md'), b: join(shared, 'beta.md'), w: join(shared, 'project.pnws') };
    await writeFile(files.a, 'alpha one\nalpha two\nalpha three');
    await writeFile(files.b, 'beta');
  });
  after(async () => rm(shared, { recursive: true, force: true }));

  const env = () => ({ XDG_DATA_HOME: join(shared, 'data') });

  test('a saved workspace and the session come back after a restart', async () => {
    const first = await launchApp({ files: [files.a, files.b], env: env() });
    try {
      await waitUntil(async () => (await title(first)) === 'beta.md — Penwick', 'both files opened');
      await first.executeScript(`document.querySelector('.cm-content').focus();`);
      const windows = await visibleWindows(first);
      await pressKeys(first, 'ctrl+shift+w');
      await answerFileDialog(first, windows, files.w, { replaceName: true });
      await waitUntil(async () => (await title(first)) === 'project — Penwick', 'the workspace title');
      const saved = JSON.parse(await readFile(files.w, 'utf8'));
      assert.deepEqual(
        saved.tree.map((n) => n.path),
        [files.a, files.b],
      );
      assert.equal(saved.tabs.order.length, 2);
      assert.equal(saved.tabs.activeId, saved.tabs.order[1]);
      await focusEditorAtEnd(first);
      await waitUntil(async () => (await statusText(first)).includes('Ln 1, Col 5'), 'the cursor at the end');
      await sleep(1500); // the session is written half a second after the last change
      await pressKeys(first, 'ctrl+q');
      await sleep(1000);
    } finally {
      await first.close();
    }
    const store = await findFile(join(shared, 'data'), 'penwick-store.json');
    assert.ok(store, 'no session store was written');
    const session = JSON.parse(await readFile(store, 'utf8')).workspace;
    assert.equal(session.tabs.order.length, 2);

    const second = await launchApp({ env: env() });
    try {
      await waitUntil(async () => (await title(second)) === 'beta.md — Penwick', 'the session restored');
      assert.equal(await editorText(second), 'beta');
      await waitUntil(async () => (await statusText(second)).includes('Ln 1, Col 5'), 'the cursor restored');
      await sleep(1500);
      const again = JSON.parse(await readFile(store, 'utf8')).workspace;
      assert.deepEqual(again.tabs, session.tabs);
      assert.deepEqual(again.tree, session.tree);
    } finally {
      await second.close();
    }
  });

  test('a session of one file puts the cursor back in the editor itself', async () => {
    // The one file fills the fresh tab in place, without a rebuild of the view.
    const data = { XDG_DATA_HOME: join(shared, 'data-one') };
    const first = await launchApp({ files: [files.a], env: data });
    try {
      await waitUntil(async () => (await title(first)) === 'alpha.md — Penwick', 'the file opened');
      await focusEditorAtEnd(first);
      await waitUntil(async () => (await statusText(first)).includes('Ln 3, Col 12'), 'the cursor at the end');
      await sleep(1500);
      await pressKeys(first, 'ctrl+q');
      await sleep(1000);
    } finally {
      await first.close();
    }
    const second = await launchApp({ env: data });
    try {
      await waitUntil(async () => (await title(second)) === 'alpha.md — Penwick', 'the session restored');
      await waitUntil(async () => (await statusText(second)).includes('Ln 3, Col 12'), 'the cursor restored');
      await second.executeScript(`document.querySelector('.cm-content').focus();`);
      await pressKeys(second, 'Z');
      await waitUntil(async () => (await editorText(second)) === 'alpha one\nalpha two\nalpha threeZ', 'typed at the cursor');
    } finally {
      await second.close();
    }
  });

  test('a .pnws file given on the command line is loaded as a workspace', async () => {
    const app = await launchApp({ files: [files.w] });
    try {
      await waitUntil(async () => (await title(app)) === 'project — Penwick', 'the workspace applied');
      assert.equal(await editorText(app), 'beta');
    } finally {
      await app.close();
    }
  });
});

describe('files handed to the running app', () => {
  let app;
  before(async () => {
    app = await launchApp({ singleInstance: true });
  });
  after(async () => app?.close());

  test('a Markdown file handed over while the app runs opens in a tab', async () => {
    const path = join(app.dirs.files, 'handed over.md');
    await writeFile(path, 'handed **over**');
    await waitUntil(async () => (await title(app)) === 'Untitled — Penwick', 'the start title');
    const second = await app.launchSecondInstance([path]);
    assert.equal(second.code, 0, second.output);
    await waitUntil(async () => (await title(app)) === 'handed over.md — Penwick', 'the handed-over file');
    assert.equal(await editorText(app), 'handed **over**');
  });
});
