// Documents, workspaces and the session in the real app, driven as a user drives it: keys into
// the window, the real GTK file dialogs, files on disk, and a restart on the same data directory.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { launchApp } from './harness.mjs';
import {
  confirmTypedLocation, pressKeys as pressWindowKeys, settledEditorTop, until, viewportOffset,
  visibleWindows as windowsOf, waitForExit, waitForNewWindow, waitUntil, wheelEditorDown, xdotool,
} from './desktop.mjs';

const visibleWindows = async (app) => windowsOf(await app.appPid());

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
  const dialog = await waitForNewWindow(await app.appPid(), before, 'a file dialog');
  await xdotool('windowfocus', '--sync', dialog);
  await xdotool('key', '--clearmodifiers', replaceName ? 'ctrl+a' : 'ctrl+l');
  await xdotool('type', '--clearmodifiers', '--delay', '30', path);
  if (replaceName) await xdotool('key', '--clearmodifiers', 'Return');
  else await confirmTypedLocation();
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

// The session as the app last wrote it to its data directory, or null.
async function savedSession(dataDir) {
  const store = await findFile(dataDir, 'penwick-store.json').catch(() => null);
  if (!store) return null;
  return JSON.parse(await readFile(store, 'utf8').catch(() => 'null'))?.workspace ?? null;
}

// The session is written half a second after the last change; a quit before that drops it.
function cursorSaved(dataDir, cursor) {
  return until(() => savedSession(dataDir), (session) => {
    const active = session?.tabs.state[session.tabs.activeId];
    return JSON.stringify(active?.cursor) === JSON.stringify(cursor);
  }, `the session with the cursor at ${cursor}`);
}

async function quit(app) {
  const pid = await app.appPid();
  await pressKeys(app, 'ctrl+q');
  await waitForExit(pid);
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
      await cursorSaved(join(shared, 'data'), [0, 4]);
      await quit(first);
    } finally {
      await first.close();
    }
    const store = await findFile(join(shared, 'data'), 'penwick-store.json');
    assert.ok(store, 'no session store was written');
    const written = await readFile(store, 'utf8');
    const session = JSON.parse(written).workspace;
    assert.equal(session.tabs.order.length, 2);

    const second = await launchApp({ env: env() });
    try {
      await waitUntil(async () => (await title(second)) === 'beta.md — Penwick', 'the session restored');
      assert.equal(await editorText(second), 'beta');
      await waitUntil(async () => (await statusText(second)).includes('Ln 1, Col 5'), 'the cursor restored');
      // The restore changes the stores, so the session is written again (a changed file: each
      // write has its own time), and once it has settled it is as it was.
      const rewritten = async () => {
        const text = await readFile(store, 'utf8');
        return text === written ? null : JSON.parse(text).workspace;
      };
      await until(rewritten, (again) => isDeepStrictEqual([again?.tabs, again?.tree], [session.tabs, session.tree]),
        'the session written again as it was');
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
      await cursorSaved(data.XDG_DATA_HOME, [2, 11]);
      await quit(first);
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

  test('the top line of an editor hidden by the preview is in a workspace saved then and in the session', async () => {
    const long = join(shared, 'long.md');
    const saved = join(shared, 'places.pnws');
    await writeFile(long, Array.from({ length: 600 }, (_, i) => `long line ${i}`).join('\n'));
    const data = join(shared, 'data-top');
    const shownPane = (app, pane) =>
      app.waitFor(`!document.querySelector('[data-testid="${pane}-pane"]').classList.contains('hidden')`);
    const topOf = (record) => record?.tabs.state[record.tabs.activeId]?.scrollTop;
    const first = await launchApp({ files: [long], env: { XDG_DATA_HOME: data } });
    let top;
    try {
      await waitUntil(async () => (await title(first)) === 'long.md — Penwick', 'the file opened');
      const window = await first.xWindowId();
      top = await wheelEditorDown(first, window, await viewportOffset(first, window), 15);
      assert.ok(top > 0, 'the wheel scrolled the editor');
      await pressKeys(first, 'ctrl+shift+p');
      await shownPane(first, 'preview');
      const windows = await visibleWindows(first);
      await pressKeys(first, 'ctrl+shift+w');
      await answerFileDialog(first, windows, saved, { replaceName: true });
      await waitUntil(async () => (await title(first)) === 'places — Penwick', 'the workspace title');
      const record = JSON.parse(await readFile(saved, 'utf8'));
      assert.equal(record.view.mode, 'preview');
      assert.equal(topOf(record), top);
      const session = await until(() => savedSession(data), (s) => s?.view.mode === 'preview', 'the session in preview mode');
      assert.equal(topOf(session), top);
      await quit(first);
    } finally {
      await first.close();
    }
    const second = await launchApp({ env: { XDG_DATA_HOME: data } });
    try {
      await shownPane(second, 'preview');
      await second.waitFor(`document.querySelector('.cm-content')?.textContent.startsWith('long line 0')`);
      await pressKeys(second, 'ctrl+shift+p');
      await shownPane(second, 'editor');
      assert.equal(await settledEditorTop(second), top);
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
