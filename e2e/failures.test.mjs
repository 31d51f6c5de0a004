// Files that cannot be opened or saved, in the real app: the user is told with a message dialog,
// no file is replaced by an empty tab, and the other handed-over files still open.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { editorText, pressKeys, until, waitForNoWindow, waitForWindow, xdotool } from './desktop.mjs';

// The message dialog's title (the main window, which is called so too until the page names it,
// is no dialog).
const MESSAGE_TITLE = 'Penwick';

describe('failed opens and saves', () => {
  let app;
  after(async () => {
    await app?.close();
  });

  test('an unreadable handed-over file is reported and skipped; the next one opens', async () => {
    const dir = await mkdtemp(join(tmpdir(), 'penwick-failures-'));
    const latin1 = join(dir, 'latin1.md');
    const good = join(dir, 'good.md');
    await writeFile(latin1, Buffer.from([0x63, 0x61, 0x66, 0xe9, 0x0a])); // "café" in Latin-1
    await writeFile(good, 'good text\n');
    app = await launchApp({ files: [latin1, good] });
    const pid = await app.appPid();
    const message = await waitForWindow(pid, MESSAGE_TITLE, 20000);
    await until(() => app.executeScript(editorText), (t) => t === 'good text\n', 'the readable file', 20000);
    await pressKeys(message, 'Return');
    await waitForNoWindow(pid, MESSAGE_TITLE);
    // Neither a tab nor a files-panel row names it (both carry the path as their tooltip).
    const named = await app.executeScript(
      `return [...document.querySelectorAll('[title]')].filter((e) => e.title === arguments[0]).length;`,
      [latin1],
    );
    assert.equal(named, 0);
    assert.equal((await xdotool('getwindowname', await app.xWindowId())).stdout.trim(), 'good.md — Penwick');
  });

  test('a save that fails is reported and the tab stays unsaved', async () => {
    await app?.close();
    // /proc is read-only for everyone, root included: the write fails as a full disk would.
    app = await launchApp({ files: ['/proc/version'] });
    const pid = await app.appPid();
    await until(() => app.executeScript(editorText), (t) => t?.startsWith('Linux'), 'the document', 20000);
    const window = await app.xWindowId();
    await app.executeScript(`document.querySelector('.cm-content').focus();`);
    await pressKeys(window, 'ctrl+End', 'x');
    const title = async () => (await xdotool('getwindowname', window)).stdout.trim();
    await until(title, (t) => t === 'version• — Penwick', 'the dirty title');
    await pressKeys(window, 'ctrl+s');
    const message = await waitForWindow(pid, MESSAGE_TITLE, 20000);
    await pressKeys(message, 'Return');
    await waitForNoWindow(pid, MESSAGE_TITLE);
    assert.equal(await title(), 'version• — Penwick');
  });
});
