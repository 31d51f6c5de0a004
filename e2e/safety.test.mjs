// Who the bridge answers, and the page under its content policy: only the top frame of the
// application's own page gets an answer, by either road; a sandboxed frame inside it gets none.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const FOREIGN = 'the call did not come from a page of the application';

// Runs `script` inside the frame element `frame`, then returns to the top document.
async function inFrame(app, frame, script, args = []) {
  await app.session('POST', '/frame', { id: { [ELEMENT]: frame } });
  try {
    return await app.executeAsyncScript(script, args, 15000);
  } finally {
    await app.session('POST', '/frame', { id: null });
  }
}

// Both roads as a frame without the shell's bridge script can take them: a script message and
// a POST to the shell's scheme (with and without a made-up call key), each settling to
// {ok, value} or {ok: false, error}.
const FRAME_CALLS = `
  const [message, done] = arguments;
  const settle = (p) => p.then((value) => ({ ok: true, value }), (e) => ({ ok: false, error: String(e && e.message || e) }));
  // A script message's reply is [true, value] or [false, error text].
  const settleReply = (p) => p.then((reply) => (Array.isArray(reply) && reply[0] === true
    ? { ok: true, value: reply[1] } : { ok: false, error: Array.isArray(reply) ? reply[1] : String(reply) }),
    (e) => ({ ok: false, error: String(e && e.message || e) }));
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.penwick;
  const post = (key, headers = { 'Content-Type': 'application/json' }, body = message) =>
    fetch('penwick://app/__penwick/ipc', { method: 'POST', body, headers: { ...headers, 'Penwick-Call': key } })
      .then((r) => r.json()).then((r) => (r.ok ? r.value : Promise.reject(r.error)));
  const asDocument = { 'Content-Type': 'text/plain;charset=UTF-8', 'Penwick-Write': encodeURIComponent(JSON.parse(message).args.path) };
  Promise.all([
    handler ? settleReply(handler.postMessage(message)) : { ok: false, error: 'no handler' },
    handler ? settleReply(handler.postMessage('0'.repeat(32) + message)) : { ok: false, error: 'no handler' },
    settle(post('1')),
    settle(post('0'.repeat(32))),
    settle(post('0'.repeat(32), asDocument, 'written by the frame')),
  ]).then(done);`;

describe('the bridge and the content policy', () => {
  let app;

  before(async () => {
    app = await launchApp();
  });
  after(async () => {
    await app?.close();
  });

  test('the top frame is answered by both roads', async () => {
    const small = join(app.dirs.files, 'small.md');
    const large = join(app.dirs.files, 'large.md');
    const big = 'x'.repeat(2 << 20); // past the size that takes the posted road
    assert.deepEqual(await app.invoke('write_file', { path: small, content: 'small' }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('write_file', { path: large, content: big }), { ok: true, value: null });
    assert.equal(await readFile(small, 'utf8'), 'small');
    assert.equal((await readFile(large, 'utf8')).length, big.length);
    const read = await app.invoke('read_file', { path: small });
    assert.deepEqual(read, { ok: true, value: 'small' });
  });

  test('a large document is saved whole as posted text, and its faults are refused by name', async () => {
    const path = join(app.dirs.files, 'große Datei #1?.md');
    const text = 'Grüße — 日本語 😀 %41 \r\n'.repeat(100000);
    assert.deepEqual(await app.invoke('write_file', { path, content: text }), { ok: true, value: null });
    assert.equal(await readFile(path, 'utf8'), text);
    assert.deepEqual(await app.invoke('read_file', { path }), { ok: true, value: text });
    // A NUL in a large text survives the reply.
    const withNul = join(app.dirs.files, 'nul.md');
    await writeFile(withNul, text + '\u0000end');
    assert.deepEqual(await app.invoke('read_file', { path: withNul }), { ok: true, value: text + '\u0000end' });

    const big = 'y'.repeat(2 << 20);
    const faults = [
      [{ path: path + '\u0000x', content: big }, 'file name contained an unexpected NUL byte'],
      [{ path, content: big + '\ud800' }, /^invalid args `content` for command `write_file`: the text holds the lone surrogate \\ud800 at offset 2097152/],
    ];
    for (const [args, error] of faults) {
      const reply = await app.invoke('write_file', args);
      assert.equal(reply.ok, false);
      if (typeof error === 'string') assert.equal(reply.error, error);
      else assert.match(reply.error, error);
    }
    assert.equal(await readFile(path, 'utf8'), text);
  });

  test('an error text keeps what follows a NUL character', async () => {
    const reply = await app.invoke('no\u0000such');
    assert.deepEqual(reply, { ok: false, error: 'Command no\u0000such not found' });
  });

  test('a lone surrogate in the text to save is refused with an error naming the text', async () => {
    const path = join(app.dirs.files, 'surrogate.md');
    const reply = await app.invoke('write_file', { path, content: 'ab\ud800c' });
    assert.deepEqual(reply, {
      ok: false,
      error:
        'invalid args `content` for command `write_file`: the text holds the lone surrogate \\ud800 ' +
        'at offset 2 (half of a UTF-16 pair), which is not valid Unicode',
    });
  });

  test('a message nested past the limit is refused and the shell keeps running', async () => {
    const deep = await app.executeAsyncScript(
      `const done = arguments[0];
       let value = 0;
       for (let i = 0; i < 30000; i++) value = [value];
       window.__PENWICK_BRIDGE__.send(JSON.stringify({ cmd: 'store.load', args: { path: 'x.json', value } }))
         .then((v) => done({ ok: true, v }), (e) => done({ ok: false, error: String(e) }));`,
    );
    assert.equal(deep.ok, false);
    assert.match(deep.error, /nests arrays and objects deeper than 256 levels/);
    assert.deepEqual(await app.invoke('read_file', { path: '/nonexistent' }), {
      ok: false,
      error: 'No such file or directory (os error 2)',
    });
  });

  test('a sandboxed frame inside the page gets no answer by either road', async () => {
    const target = join(app.dirs.files, 'from-frame.md');
    await writeFile(target, 'untouched');
    const loaded = await app.executeAsyncScript(`
      const done = arguments[0];
      const frame = document.createElement('iframe');
      frame.id = 'sandboxed';
      frame.setAttribute('sandbox', 'allow-scripts');
      frame.onload = () => done(true);
      // Its own blank document: once the page is in, the shell lets no frame navigate.
      document.body.appendChild(frame);`);
    assert.equal(loaded, true);
    const frame = await app.findElement('#sandboxed');
    const origin = await inFrame(app, frame, 'arguments[0](String(window.origin));');
    assert.equal(origin, 'null');

    const message = JSON.stringify({ cmd: 'write_file', args: { path: target, content: 'written by the frame' } });
    const replies = await inFrame(app, frame, FRAME_CALLS, [message]);
    for (const reply of replies) assert.equal(reply.ok, false, JSON.stringify(reply));
    assert.equal(replies[0].error, FOREIGN);
    assert.equal(replies[1].error, FOREIGN);
    assert.equal(await readFile(target, 'utf8'), 'untouched');

    // The top frame still is answered after the frame's attempts.
    assert.deepEqual(await app.invoke('read_file', { path: target }), { ok: true, value: 'untouched' });
  });
});

describe('a workspace whose tree node holds a member nested 30,000 deep', () => {
  let dir;
  let app;
  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-deep-'));
  });
  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('opens, and the session is saved small and readable without the deep member', async () => {
    const doc = join(dir, 'doc.md');
    await writeFile(doc, 'the document');
    const deep = '['.repeat(30000) + ']'.repeat(30000);
    const workspace = join(dir, 'deep.pnws');
    await writeFile(
      workspace,
      `{"schemaVersion":1,"view":{},"tree":[{"type":"file","id":"f1","path":${JSON.stringify(doc)},` +
        `"tag":"kept","deep":${deep}}],"tabs":{"order":["f1"],"activeId":"f1","state":{}}}`,
    );
    app = await launchApp({ files: [workspace] });
    await app.waitFor(`document.querySelector('.cm-content') && document.querySelector('.cm-content').textContent === 'the document'`);

    const store = join(app.dirs.data, 'com.penwick.app', 'penwick-store.json');
    const deadline = Date.now() + 15000;
    let session = null;
    while (Date.now() < deadline && !session) {
      const text = await readFile(store, 'utf8').catch(() => '');
      const tree = text ? JSON.parse(text).workspace?.tree : undefined;
      if (tree?.length) session = { tree, size: (await stat(store)).size };
      else await new Promise((r) => setTimeout(r, 150));
    }
    assert.ok(session, 'the session was saved');
    assert.ok(session.size < 4096, `the store file is ${session.size} bytes`);
    assert.equal(session.tree[0].tag, 'kept');
    assert.equal('deep' in session.tree[0], false);
  });
});
