// The walking skeleton end to end: the real executable, its window, the page from the asset
// table, the command channel, and documents handed over at launch and to the running instance.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile, readlink, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import { pressKeys, until, waitForNoWindow, waitForWindow } from './desktop.mjs';

const run = promisify(execFile);

// Records every event that reaches the page's inbox, after a listener of our own for `event`
// makes the shell send it there.
async function recordEvents(app, event) {
  await app.executeScript(`
    window.__recorded = [];
    const inbox = window.__PENWICK_IPC__;
    if (inbox.recording) return;
    const emit = inbox.emit.bind(inbox);
    inbox.emit = (name, payload) => { window.__recorded.push([name, payload]); emit(name, payload); };
    inbox.recording = true;`);
  const listened = await app.invoke('event.listen', { event, handler: 900001 });
  assert.equal(listened.ok, true, listened.error);
}

describe('skeleton', () => {
  let app;
  let handedOver;

  before(async () => {
    const { mkdtemp } = await import('node:fs/promises');
    const { tmpdir } = await import('node:os');
    const dir = await mkdtemp(join(tmpdir(), 'penwick-handed-'));
    // The second file does not exist (see the launch test below).
    handedOver = [join(dir, 'first note.md'), join(dir, 'zweite-ä.md')];
    await writeFile(handedOver[0], '# first note\n');
    app = await launchApp({ files: handedOver, singleInstance: true });
    // The missing one is reported to the user; the message takes the keyboard until it is closed.
    const pid = await app.appPid();
    const message = await waitForWindow(pid, 'Penwick', 20000);
    await pressKeys(message, 'Return');
    await waitForNoWindow(pid, 'Penwick');
  });
  after(async () => {
    await app?.close();
  });

  test('the window opens at 1280 by 800 and cannot be made smaller than 800 by 600', async () => {
    // The size as the driver reports it, once it has settled on `expected`.
    const size = (expected) =>
      until(async () => {
        const rect = await app.windowRect();
        return [rect.width, rect.height];
      }, (seen) => seen[0] === expected[0] && seen[1] === expected[1], `the window at ${expected.join(' by ')}`);
    await size([1280, 800]);
    const window = await app.xWindowId();
    await run('xdotool', ['windowsize', '--sync', window, '400', '300']);
    await size([800, 600]);
    await run('xdotool', ['windowsize', '--sync', window, '1280', '800']);
    await size([1280, 800]);
  });

  test("the page's script runs from the asset table, with nothing of the page beside the app", async () => {
    const pid = await app.appPid();
    assert.equal(await readlink(`/proc/${pid}/cwd`), app.dirs.cwd);
    assert.equal(existsSync(join(app.dirs.cwd, 'dist')), false);
    const page = await app.executeScript(`
      const script = document.querySelector('script[type="module"]');
      return { url: location.href, script: script && script.src,
               rendered: document.getElementById('root').childElementCount > 0 };`);
    assert.equal(page.url, 'penwick://app/index.html');
    assert.match(page.script, /^penwick:\/\/app\/assets\/.+\.js$/);
    assert.equal(page.rendered, true);
    const served = await app.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const src = document.querySelector('script[type="module"]').src;
      Promise.all([fetch(src), fetch('/no-such-file.js')]).then(
        ([js, missing]) => done({ type: js.headers.get('content-type'), missing: missing.status }),
        (e) => done({ error: String(e) }));`);
    assert.deepEqual(served, { type: 'text/javascript', missing: 404 });
  });

  test('write_file then read_file round-trip non-ASCII text unchanged', async () => {
    const path = join(app.dirs.files, 'grüße.md');
    const text = '# Grüße aus Köln — 東京 🚀\r\n\uFEFFzero\u0000byte and "quotes" \\ done\n';
    assert.deepEqual(await app.invoke('write_file', { path, content: text }), { ok: true, value: null });
    assert.equal(await readFile(path, 'utf8'), text);
    assert.equal(existsSync(`${path}.tmp`), false);
    assert.deepEqual(await app.invoke('read_file', { path }), { ok: true, value: text });
  });

  test('a 10 MB document goes through the bridge both ways unchanged', async () => {
    const path = join(app.dirs.files, 'big.md');
    const line = 'Zeile mit Umlauten äöü — “Anführung” und 🚀\n';
    const count = Math.ceil(10e6 / Buffer.byteLength(line));
    await app.installInvoke();
    // The text is made in the page: the driver's own channel is far slower than the bridge.
    const result = await app.executeAsyncScript(`
      const [path, line, count, done] = arguments;
      // A BOM stays in the text, as the file holds it.
      const text = '\\uFEFF' + line.repeat(count);
      (async () => {
        const written = await window.__e2eInvoke('write_file', { path, content: text });
        const read = await window.__e2eInvoke('read_file', { path });
        const refused = await window.__e2eInvoke('Write_file', { path, content: text });
        return { written, same: read.ok && read.value === text, refused };
      })().then(done);`, [path, line, count], 60000);
    assert.deepEqual(result, {
      written: { ok: true, value: null },
      same: true,
      refused: { ok: false, error: 'Command Write_file not found' },
    });
    assert.equal(await readFile(path, 'utf8'), '\uFEFF' + line.repeat(count));
    const forged = await app.executeAsyncScript(`
      const done = arguments[0];
      fetch('/__penwick/ipc', { method: 'POST', body: '{"cmd":"get_opened_files"}' })
        .then((r) => r.json()).then(done, (e) => done(String(e)));`);
    assert.deepEqual(forged, { ok: false, error: 'the call did not come from a page of the application' });
  });

  test('a failing or refused command rejects with its exact text', async () => {
    const missing = join(app.dirs.files, 'missing.md');
    const cases = [
      ['read_file', { path: missing }, 'No such file or directory (os error 2)'],
      ['read_file', { path: app.dirs.files }, 'Is a directory (os error 21)'],
      ['Read_file', { path: missing }, 'Command Read_file not found'],
      ['write_file', { path: missing },
        'invalid args `content` for command `write_file`: command write_file missing required key content'],
      ['read_file', { path: 5 },
        'invalid args `path` for command `read_file`: invalid type: integer `5`, expected a string'],
      ['window.close', { label: 'main' }, 'Command window.close not allowed by ACL'],
    ];
    for (const [cmd, args, error] of cases)
      assert.deepEqual(await app.invoke(cmd, args), { ok: false, error }, cmd);
    assert.equal(existsSync(`${missing}.tmp`), false);
  });

  test('the main view stays on the application page', async () => {
    await app.executeScript(`location.href = 'https://example.com/';`);
    // A refused navigation leaves no trace the page or the test could wait for: a look after
    // half a second, which an allowed one would have used to unload the page.
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await app.executeScript('return location.href;'), 'penwick://app/index.html');
  });

  test('the asset scheme serves a local file by its path', async () => {
    const path = join(app.dirs.files, 'pixel ä.png');
    const png = Buffer.from(
      'iVBORw0KGgoAAAANSUhEUgAAAAIAAAADCAYAAAC56t6BAAAAEklEQVR4nGP4z8DwHxkzoAsAAMdSC/XZ0yeaAAAAAElFTkSuQmCC',
      'base64');
    await writeFile(path, png);
    const size = await app.executeAsyncScript(`
      const [path, done] = arguments;
      const img = new Image();
      img.onload = () => done([img.naturalWidth, img.naturalHeight]);
      img.onerror = () => done('failed');
      img.src = 'asset://localhost/' + encodeURIComponent(path);`, [path]);
    assert.deepEqual(size, [2, 3]);
  });

  test('files handed over at launch come back from get_opened_files in order', async () => {
    const queued = await app.invoke('get_opened_files');
    assert.equal(queued.ok, true, queued.error);
    if (queued.value.length) {
      assert.deepEqual(queued.value, handedOver);
    } else {
      // The page collected the queue at its start and opens the paths one after another,
      // stopping at the first that fails: the readable first path must be the one it shows;
      // had the second (missing) path come first, nothing would have been opened.
      await app.waitFor(`document.querySelector('[data-testid="status-bar"]')
        .textContent.includes(${JSON.stringify(handedOver[0])})`);
    }
    assert.deepEqual(await app.invoke('get_opened_files'), { ok: true, value: [] });
  });

  test('a file handed to the running instance arrives as "file-opened" and is queued as well', async () => {
    await recordEvents(app, 'file-opened');
    const path = join(app.dirs.files, 'later %20 ü.md');
    await writeFile(path, 'later\n'); // a missing one would be reported with a message
    const second = await app.launchSecondInstance([path]);
    assert.deepEqual([second.code, second.signal], [0, null], second.output);
    await app.waitFor('window.__recorded.length > 0', 20000);
    assert.deepEqual(await app.executeScript('return window.__recorded;'), [['file-opened', path]]);
    assert.deepEqual(await app.invoke('get_opened_files'), { ok: true, value: [path] });
  });

  test('the page sees a key first; a menu accelerator acts only on a key the page left alone', async () => {
    await recordEvents(app, 'menu-event');
    // Seen first, before the page's own handlers: P (toggle the preview) is kept from them and
    // left unhandled, L (load a workspace) is handled (its default prevented).
    await app.executeScript(`
      window.addEventListener('keydown', (e) => {
        if (!e.ctrlKey || !e.shiftKey || e.key.length !== 1) return;
        window.__recorded.push(['keydown', e.key]);
        e.stopImmediatePropagation();
        if (e.key === 'L') e.preventDefault();
      }, true);`);
    const window = await app.xWindowId();
    await run('xdotool', ['windowfocus', '--sync', window]);
    const pressed = async (keys, count) => {
      await run('xdotool', ['key', keys]);
      await app.waitFor(`window.__recorded.length >= ${count}`, 15000);
    };
    // The accelerator's event reaches the page after the key itself, so each key waits for what
    // it must bring before the next is pressed. A second P comes last: its event follows any
    // event that L could have caused, so when it is in, L's row is complete.
    await pressed('ctrl+shift+p', 2);
    await pressed('ctrl+shift+l', 3);
    await pressed('ctrl+shift+p', 5);
    assert.deepEqual(await app.executeScript('return window.__recorded;'), [
      ['keydown', 'P'],
      ['menu-event', 'menu-toggle-preview'],
      ['keydown', 'L'],
      ['keydown', 'P'],
      ['menu-event', 'menu-toggle-preview'],
    ]);
  });
});
