// The real GTK file dialogs answered from the keyboard as a quick user does: Ctrl+L and the
// path typed straight after it, Return. Every key arrives, and GTK has nothing to complain of.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { confirmTypedLocation, waitForNewWindow, waitForNoWindow, xdotool } from './desktop.mjs';

describe('file dialogs from the keyboard', () => {
  let app;
  let pid;
  let mainWindow;

  before(async () => {
    // GTK's own default settings: the open dialog starts in its "Recent" view, where the
    // location field opens over a hidden header.
    app = await launchApp({ env: { GSETTINGS_BACKEND: 'memory' } });
    pid = await app.appPid();
    mainWindow = await app.xWindowId();
  });
  after(async () => app?.close());

  // Opens a dialog through the page's bridge; its answer lands in window.__answer.
  const ask = (operation, options) =>
    app.executeScript(`
      window.__answer = 'pending';
      window.__PENWICK_BRIDGE__.invoke(arguments[0], { options: arguments[1] })
        .then((v) => { window.__answer = v; }, (e) => { window.__answer = 'error: ' + e; });`,
    [operation, options]);
  const answer = async () => {
    await app.waitFor(`window.__answer !== 'pending'`, 20000);
    return app.executeScript('return window.__answer;');
  };

  test('a path typed right after Ctrl+L opens that file, each time', async () => {
    for (const name of ['first.md', 'second note.md', 'third.md']) {
      const path = join(app.dirs.files, name);
      await writeFile(path, `# ${name}\n`);
      await ask('dialog.open', { filters: [{ name: 'Markdown', extensions: ['md'] }] });
      const dialog = await waitForNewWindow(pid, [mainWindow], 'the open dialog');
      await xdotool('windowfocus', '--sync', dialog);
      // One burst, as fast as the X server takes it: the location field opens under the keys.
      await xdotool('key', '--clearmodifiers', 'ctrl+l', 'type', '--delay', '5', path);
      await confirmTypedLocation();
      assert.equal(await answer(), path);
      await waitForNoWindow(pid, 'Open File');
    }
  });

  test('the save dialog takes a typed path in place of the proposed name', async () => {
    const path = join(app.dirs.files, 'saved as.md');
    await ask('dialog.save', { defaultPath: 'Untitled.md' });
    const dialog = await waitForNewWindow(pid, [mainWindow], 'the save dialog');
    await xdotool('windowfocus', '--sync', dialog);
    await xdotool('key', '--clearmodifiers', 'ctrl+a', 'type', '--delay', '5', path);
    await xdotool('key', '--clearmodifiers', 'Return'); // no pause: the save dialog has no timer
    assert.equal(await answer(), path);
  });

  test('GTK reported no critical or warning on standard error during these dialogs', () => {
    const complaints = app.output.split('\n').filter((line) => /Gtk-(CRITICAL|WARNING)|GLib-GObject-CRITICAL/.test(line));
    assert.deepEqual(complaints, []);
  });
});
