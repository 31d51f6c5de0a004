// Files that do not behave as documents do, in the real app: a kernel file that reports no size
// and never ends (handed over, or shown as an image in the preview), a file URL that names
// another host, and a document past the old read limit that Penwick saved and must open again.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import { dialogsNamed, pressKeys, until, waitForNoWindow, waitForWindow, xdotool } from './desktop.mjs';

const run = promisify(execFile);
const MESSAGE_TITLE = 'Penwick';
const PAGEMAP = '/proc/self/pagemap';

// Elements that carry `path` as their tooltip: a tab or a files-panel row of that document.
const rowsNaming = (app, path) =>
  app.executeScript(`return [...document.querySelectorAll('[title]')].filter((e) => e.title === arguments[0]).length;`, [path]);

const windowName = async (window) => (await xdotool('getwindowname', window)).stdout.trim();

async function recordOpenedFiles(app) {
  await app.executeScript(`
    window.__opened = [];
    const inbox = window.__PENWICK_IPC__;
    const emit = inbox.emit.bind(inbox);
    inbox.emit = (name, payload) => { if (name === 'file-opened') window.__opened.push(payload); emit(name, payload); };`);
  const listened = await app.invoke('event.listen', { event: 'file-opened', handler: 900002 });
  assert.equal(listened.ok, true, listened.error);
}

describe('hostile files', () => {
  let dir;
  let app;
  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-hostile-'));
  });
  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('a handed-over file that never ends is refused with the size message and the next one opens', async () => {
    const good = join(dir, 'good.md');
    await writeFile(good, 'good text\n');
    app = await launchApp({ files: [PAGEMAP, good] });
    const pid = await app.appPid();
    const message = await waitForWindow(pid, MESSAGE_TITLE, 20000);
    const window = await app.xWindowId();
    await until(() => windowName(window), (t) => t === 'good.md — Penwick', 'the readable file in the window title', 20000);
    // What the message says: the shell's answer to the same read.
    assert.deepEqual(await app.invoke('read_file', { path: PAGEMAP }), {
      ok: false,
      error: 'File too large to open: more than 40 MB (the limit is 40 MB)',
    });
    await pressKeys(message, 'Return');
    await waitForNoWindow(pid, MESSAGE_TITLE);
    assert.equal(await rowsNaming(app, PAGEMAP), 0);
    // The shell took in no endless file: its memory stays that of an idle app.
    const status = await readFile(`/proc/${pid}/status`, 'utf8');
    const rssMb = Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) / 1024;
    assert.ok(rssMb < 1024, `the shell peaked at ${rssMb} MB`);
  });

  test('a preview image of a file that never ends fails to load and the page goes on', async () => {
    await app?.close();
    await run('convert', ['-size', '24x16', 'xc:#ff0000', join(dir, 'red.png')]);
    const doc = join(dir, 'images.md');
    await writeFile(doc, `# Images\n\n![endless](${PAGEMAP})\n\n![red](red.png)\n\nAfter the images.\n`);
    app = await launchApp({ files: [doc] });
    const window = await app.xWindowId();
    await until(() => windowName(window), (t) => t === 'images.md — Penwick', 'the document', 20000);
    await app.executeScript(`document.querySelector('.cm-content').focus();`);
    await pressKeys(window, 'ctrl+shift+p');
    const images = await until(
      () => app.executeScript(`return [...document.querySelectorAll('.preview-content img')]
        .map((i) => ({ alt: i.alt, complete: i.complete, width: i.naturalWidth }));`),
      (list) => list.length === 2 && list.every((i) => i.complete),
      'both images to finish loading', 20000);
    assert.deepEqual(images, [
      { alt: 'endless', complete: true, width: 0 },
      { alt: 'red', complete: true, width: 24 },
    ]);
    const after = await app.executeScript(`return document.querySelector('.preview-content').textContent;`);
    assert.match(after, /After the images\./);
  });

  test('a file URL that names another host is ignored, at launch and handed to the running app', async () => {
    await app?.close();
    const remote = join(dir, 'remote.md');
    const local = join(dir, 'local.md');
    const later = join(dir, 'later.md');
    for (const path of [remote, local, later]) await writeFile(path, `${path}\n`);
    app = await launchApp({ files: [`file://otherhost${remote}`, `file://localhost${local}`], singleInstance: true });
    const window = await app.xWindowId();
    await until(() => windowName(window), (t) => t === 'local.md — Penwick', 'the localhost file', 20000);
    assert.equal(await rowsNaming(app, remote), 0);

    await recordOpenedFiles(app);
    const second = await app.launchSecondInstance([`file://otherhost${remote}`, `file://${later}`]);
    assert.deepEqual([second.code, second.signal], [0, null], second.output);
    await until(() => windowName(window), (t) => t === 'later.md — Penwick', 'the later file', 20000);
    // Both arrive in order: by the time the second is open, the first was looked at.
    assert.deepEqual(await app.executeScript('return window.__opened;'), [later]);
    assert.equal(await rowsNaming(app, remote), 0);
  });

  test('a document past the old 32 MiB limit, saved by Penwick, opens again', async () => {
    await app?.close();
    const big = join(dir, 'big.md');
    app = await launchApp();
    await app.installInvoke();
    // Made and saved in the page, as the page's own save sends a document (the driver's channel
    // is far too slow for 35 MB).
    const saved = await app.executeAsyncScript(`
      const [path, done] = arguments;
      const line = 'Zeile mit Umlauten äöü — “Anführung” und 🚀\\n';
      const text = '# Big\\n\\n' + line.repeat(Math.ceil(35e6 / new Blob([line]).size)) + 'last line';
      window.__e2eInvoke('write_file', { path, content: text })
        .then((written) => done({ written, length: text.length }));`, [big], 120000);
    assert.deepEqual(saved.written, { ok: true, value: null });
    const size = (await stat(big)).size;
    assert.ok(size > 33 * 1024 * 1024, `${size} bytes`);

    await app.close();
    app = await launchApp({ files: [big] });
    // Looked for in the page, which is busy for a long while once it shows so large a document.
    const opened = await app.executeAsyncScript(`
      const done = arguments[0];
      const look = () => {
        const content = document.querySelector('[data-testid="editor-container"] .cm-content');
        const view = content && content.cmTile && content.cmTile.root.view;
        const doc = view && view.state.doc;
        if (doc && doc.length > 1000) done({ length: doc.length, first: doc.line(1).text, last: doc.line(doc.lines).text });
        else setTimeout(look, 25);
      };
      look();`, [], 120000);
    assert.deepEqual(opened, { length: saved.length, first: '# Big', last: 'last line' });
    assert.deepEqual(await dialogsNamed(await app.appPid(), MESSAGE_TITLE), []);
  });
});
