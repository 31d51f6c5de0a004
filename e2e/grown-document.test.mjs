// A document that a save takes past the 40 MB read limit, in the real app with real keys: the
// watcher's re-read is refused for its size, and the tab stays tied to its file with its text.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFile, mkdtemp, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { pressKeys, until, waitForNoWindow, waitForWindow, xdotool } from './desktop.mjs';

const MESSAGE_TITLE = 'Penwick';
const SIZE = 39_999_991;
const TYPED = 'sixteen chars ok';

/** A text file of exactly `size` bytes, ASCII only. */
function documentOf(size) {
  const head = '# Big\n\n';
  const line = 'A line of filler text for a large document.\n';
  const body = line.repeat(Math.floor((size - head.length) / line.length));
  return head + body + 'x'.repeat(size - head.length - body.length);
}

// What the page shows of the active tab; looked at in the page, which is slow with so large a text.
const shown = `
  const done = arguments[0];
  const content = document.querySelector('[data-testid="editor-container"] .cm-content');
  const view = content && content.cmTile && content.cmTile.root.view;
  const bar = document.querySelector('[data-testid="status-bar"]');
  const tab = document.querySelector('[data-testid="tab-strip"] [data-active]');
  done({ length: view ? view.state.doc.length : -1, start: view ? view.state.doc.sliceString(0, 23) : '',
    caption: tab.firstElementChild.textContent, path: bar.firstElementChild.textContent, saved: bar.textContent.includes('✓ Saved') });`;

describe('a document saved past the read limit', () => {
  let dir;
  let big;
  let app;
  let pid;
  let window;
  const title = async () => (await xdotool('getwindowname', window)).stdout.trim();
  const size = async () => (await stat(big)).size;

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-grown-'));
    big = join(dir, 'big.md');
    await writeFile(big, documentOf(SIZE));
    assert.equal(await size(), SIZE);
    app = await launchApp({ files: [big] });
    pid = await app.appPid();
    window = await app.xWindowId();
    await until(title, (t) => t === 'big.md — Penwick', 'the document to open', 120000);
  });
  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('typed into and saved, it keeps its path and text when the re-read is refused, and the user is told', async () => {
    await app.executeAsyncScript(`const done = arguments[0]; document.querySelector('.cm-content').focus(); done();`, [], 120000);
    await pressKeys(window, 'ctrl+Home');
    await xdotool('type', '--delay', 40, TYPED);
    await until(title, (t) => t === 'big.md• — Penwick', 'the dirty title', 60000);
    await pressKeys(window, 'ctrl+s');
    await until(size, (s) => s === SIZE + TYPED.length, 'the saved file', 120000);
    assert.equal(SIZE + TYPED.length, 40_000_007);
    await until(title, (t) => t === 'big.md — Penwick', 'the clean title', 60000);
    // The watcher re-reads the clean tab's file after a change: after the save's own, if that
    // came once the tab was clean, and in any case after this one, which keeps it past the limit.
    await appendFile(big, '\n');

    // The re-read is refused for the file's size: the user is told, the tab stays as it was.
    const message = await waitForWindow(pid, MESSAGE_TITLE, 60000);
    const seen = await app.executeAsyncScript(shown, [], 120000);
    assert.deepEqual(seen, {
      length: SIZE + TYPED.length, start: `${TYPED}# Big\n\n`, caption: '1. big.md', path: big, saved: true,
    });
    assert.equal(await title(), 'big.md — Penwick');
    await pressKeys(message, 'Return');
    await waitForNoWindow(pid, MESSAGE_TITLE);

    // The next Ctrl+S writes the same file: no dialog asks for a path.
    await pressKeys(window, 'ctrl+End', 'x');
    await until(title, (t) => t === 'big.md• — Penwick', 'the dirty title again', 60000);
    await pressKeys(window, 'ctrl+s');
    await until(size, (s) => s === SIZE + TYPED.length + 1, 'the second save in the same file', 120000);
    await until(title, (t) => t === 'big.md — Penwick', 'the clean title again', 60000);
    // A change from outside that brings the file under the limit is taken in: the tab still follows it.
    await writeFile(big, 'small again\n');
    await until(() => app.executeAsyncScript(shown, [], 120000), (s) => s.length === 12, 'the reloaded text', 60000);
    assert.equal(await title(), 'big.md — Penwick');
  });
});
