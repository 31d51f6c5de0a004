// The platform services, their page scripts, the grants and the menu bar, driven in the real
// executable: keys and clicks through xdotool, dialogs answered as a user would.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import {
  confirmTypedLocation, pressKeys, until, waitForExit, waitForNoWindow, waitForWindow, walkMenu,
} from './desktop.mjs';

const run = promisify(execFile);

const xdotool = (...args) => run('xdotool', args.map(String));

async function typeText(window, text) {
  await xdotool('windowfocus', '--sync', window);
  await xdotool('type', '--delay', 15, text);
}

describe('platform services and the menu bar', () => {
  let app;
  let pid;
  let mainWindow;

  before(async () => {
    app = await launchApp();
    pid = await app.appPid();
    mainWindow = await app.xWindowId();
    // Records what reaches the page's inbox. "menu-event" is kept from the page's own listeners,
    // so the editor's commands do not open dialogs while the menu is tested.
    await app.executeScript(`
      const inbox = window.__PENWICK_IPC__;
      window.__events = [];
      window.__delivered = [];
      const emit = inbox.emit.bind(inbox);
      const deliver = inbox.deliver.bind(inbox);
      inbox.emit = (name, payload) => {
        window.__events.push([name, payload]);
        if (name !== 'menu-event') emit(name, payload);
      };
      inbox.deliver = (channel, message) => {
        window.__delivered.push([channel, message, Date.now()]);
        deliver(channel, message);
      };
      // The test's own stand-in for the page's key handling: Ctrl+B is handled when
      // window.__handleCtrlB is set, else left alone; Ctrl+O and Ctrl+B never reach the page's
      // own listeners, so that only the menu can act on them.
      window.__keys = [];
      window.__handleCtrlB = false;
      window.addEventListener('keydown', (e) => {
        if (!e.ctrlKey || !['b', 'o'].includes(e.key.toLowerCase())) return;
        window.__keys.push(e.key);
        e.stopImmediatePropagation();
        if (e.key.toLowerCase() === 'b' && window.__handleCtrlB) e.preventDefault();
      }, true);`);
    const listened = await app.invoke('event.listen', { event: 'menu-event', handler: 900101 });
    assert.equal(listened.ok, true, listened.error);
  });
  after(async () => {
    await app?.close();
  });

  const menuEvents = () =>
    app.executeScript(`return window.__events.filter(([n]) => n === 'menu-event').map(([, p]) => p);`);
  const clearEvents = () => app.executeScript('window.__events.length = 0; window.__keys.length = 0;');
  // A key whose menu event follows those of all keys pressed before it: the web view hands the
  // page one key after another, and a key the page left unhandled goes to the menu before the
  // page's answer to the next key is in. Ctrl+O and an unhandled Ctrl+B are such keys.
  const lastKey = async (key, event) => {
    await pressKeys(mainWindow, key);
    await app.waitFor(`window.__events.some(([n, p]) => n === 'menu-event' && p === ${JSON.stringify(event)})`);
  };
  const openFile = () => lastKey('ctrl+o', 'menu-open-file');
  const toggleFilesPanel = () => lastKey('ctrl+b', 'menu-toggle-files-panel');

  test('the page gets each key first; the menu acts only on keys the page left alone', async () => {
    await clearEvents();
    await app.executeScript('window.__handleCtrlB = true;');
    await pressKeys(mainWindow, 'ctrl+b');
    await app.waitFor('window.__keys.length === 1');
    await openFile();
    assert.deepEqual(await menuEvents(), ['menu-open-file'], 'a key the page handled also fired the menu');

    await app.executeScript('window.__events.length = 0;');
    await app.executeScript('window.__handleCtrlB = false;');
    await toggleFilesPanel();
    await openFile();
    assert.deepEqual(await menuEvents(), ['menu-toggle-files-panel', 'menu-open-file']);
    assert.deepEqual(await app.executeScript('return window.__keys;'), ['b', 'o', 'b', 'o']);
  });

  test('Ctrl+O reaches the page as one "menu-event" with "menu-open-file"', async () => {
    await clearEvents();
    await openFile();
    await toggleFilesPanel();
    assert.deepEqual(await menuEvents(), ['menu-open-file', 'menu-toggle-files-panel']);
  });

  test('a click on File, "Open File…" reaches the page as "menu-event"', async () => {
    await clearEvents();
    // The File menu, opened by a click on its title at the window's top left; its second
    // entry: Down from the first, then the key that activates the highlighted item.
    const clickFile = async () => {
      await xdotool('mousemove', '--window', mainWindow, 20, 12);
      await xdotool('click', 1);
    };
    await walkMenu(pid, mainWindow, clickFile, 'Down', 'Down', 'Return');
    await app.waitFor('window.__events.length > 0');
    await toggleFilesPanel();
    assert.deepEqual(await menuEvents(), ['menu-open-file', 'menu-toggle-files-panel']);
  });

  test('Select All, Copy and Paste from the Edit menu act in the page and emit nothing', async () => {
    await app.executeScript(`
      for (const id of ['from', 'to']) {
        const field = document.createElement('textarea');
        field.id = 'menu-' + id;
        document.body.appendChild(field);
      }
      document.getElementById('menu-from').value = 'text to copy';
      document.getElementById('menu-from').focus();`);
    await app.executeScript(`window.__copied = false;
      document.addEventListener('copy', () => { window.__copied = true; }, { once: true });`);
    await clearEvents();
    // F10 opens File, Right moves to Edit; each Down highlights the next of Undo, Redo, Cut,
    // Copy, Paste, Select All.
    const editItem = (downs) => walkMenu(pid, mainWindow, 'F10', 'Right', ...Array(downs).fill('Down'), 'Return');
    await editItem(6); // Select All
    await app.waitFor(`(() => { const f = document.getElementById('menu-from');
      return f.selectionStart === 0 && f.selectionEnd === f.value.length; })()`);
    await editItem(4); // Copy
    await app.waitFor('window.__copied');
    await app.executeScript(`document.getElementById('menu-to').focus();`);
    await editItem(5); // Paste
    await app.waitFor(`document.getElementById('menu-to').value === 'text to copy'`);
    await openFile();
    assert.deepEqual(await menuEvents(), ['menu-open-file']);
    await app.executeScript(`for (const id of ['from', 'to']) document.getElementById('menu-' + id).remove();`);
  });

  test('window.confirm asks a real question and resolves with the answer chosen', async () => {
    for (const [key, expected] of [['alt+y', true], ['alt+n', false], ['Escape', false]]) {
      await app.executeScript(`
        window.__answer = 'pending';
        const answer = window.confirm('Remove "notes.md" from the workspace?');
        window.__isPromise = answer instanceof Promise;
        answer.then((yes) => { window.__answer = yes; }, (e) => { window.__answer = 'error: ' + e; });`);
      const question = await waitForWindow(pid, 'Penwick');
      const { stdout } = await xdotool('getwindowname', question);
      assert.equal(stdout.trim(), 'Penwick');
      await pressKeys(question, key);
      await app.waitFor('window.__answer !== "pending"');
      assert.equal(await app.executeScript('return window.__isPromise;'), true);
      assert.equal(await app.executeScript('return window.__answer;'), expected, key);
      await waitForNoWindow(pid, 'Penwick');
    }
  });

  test('the open dialog answers the chosen path, and null when cancelled', async () => {
    const chosen = join(app.dirs.files, 'chosen note.md');
    await writeFile(chosen, '# chosen\n');
    const open = () =>
      app.executeScript(`
        window.__opened = 'pending';
        window.__PENWICK_BRIDGE__.send(JSON.stringify({ cmd: 'dialog.open', args: {
          options: { filters: [{ name: 'Markdown', extensions: ['md', 'markdown', 'txt'] },
                               { name: 'JSON', extensions: ['json'] }] } } }))
          .then((v) => { window.__opened = v; }, (e) => { window.__opened = 'error: ' + e; });`);
    await open();
    let dialog = await waitForWindow(pid, 'Open File');
    await pressKeys(dialog, 'ctrl+l'); // the location field
    await typeText(dialog, chosen);
    await confirmTypedLocation();
    try {
      await app.waitFor('window.__opened !== "pending"', 20000);
    } catch (error) {
      await run('import', ['-window', 'root', '/tmp/penwick-open-dialog.png']).catch(() => {});
      throw error;
    }
    assert.equal(await app.executeScript('return window.__opened;'), chosen);
    await waitForNoWindow(pid, 'Open File');

    await open();
    dialog = await waitForWindow(pid, 'Open File');
    await pressKeys(dialog, 'Escape');
    await app.waitFor('window.__opened !== "pending"');
    assert.equal(await app.executeScript('return window.__opened;'), null);
  });

  test('the save dialog proposes the default name and answers the path typed into it', async () => {
    const target = join(app.dirs.files, 'typed name.md');
    await app.executeScript(`
      window.__saved = 'pending';
      window.__PENWICK_BRIDGE__.send(JSON.stringify({ cmd: 'dialog.save', args: {
        options: { filters: [{ name: 'Markdown', extensions: ['md'] }], defaultPath: 'untitled.md' } } }))
        .then((v) => { window.__saved = v; }, (e) => { window.__saved = 'error: ' + e; });`);
    const dialog = await waitForWindow(pid, 'Save File');
    await pressKeys(dialog, 'ctrl+a');
    await typeText(dialog, target);
    await pressKeys(dialog, 'Return');
    await app.waitFor('window.__saved !== "pending"');
    assert.equal(await app.executeScript('return window.__saved;'), target);
    await waitForNoWindow(pid, 'Save File');

    // Accepted as proposed: the default name in the dialog's folder.
    await app.executeScript(`
      window.__saved = 'pending';
      window.__PENWICK_BRIDGE__.send(JSON.stringify({ cmd: 'dialog.save', args: {
        options: { defaultPath: join_(${JSON.stringify(app.dirs.files)}, 'workspace.pnws') } } }))
        .then((v) => { window.__saved = v; }, (e) => { window.__saved = 'error: ' + e; });
      function join_(a, b) { return a + '/' + b; }`);
    const proposed = await waitForWindow(pid, 'Save File');
    await pressKeys(proposed, 'Return');
    await app.waitFor('window.__saved !== "pending"');
    assert.equal(await app.executeScript('return window.__saved;'), join(app.dirs.files, 'workspace.pnws'));
  });

  test('a watched file changed on disk is reported about two seconds later', async () => {
    const path = join(app.dirs.files, 'watched.md');
    await writeFile(path, 'one');
    const channel = 900201;
    const rid = await app.invoke('fs.watch', {
      paths: [path], options: { delayMs: 2000, recursive: false }, channel });
    assert.equal(rid.ok, true, rid.error);
    await app.executeScript('window.__delivered.length = 0;');
    const changedAt = Date.now();
    await writeFile(path, 'two');
    await writeFile(path, 'three');
    await app.waitFor('window.__delivered.length > 0', 15000);
    // A later change is reported after every report of the changes before it: once its report
    // is in, the two writes have brought one report and no more.
    const laterAt = Date.now();
    await writeFile(path, 'four');
    await app.waitFor(`window.__delivered.some(([, , at]) => at - ${laterAt} >= 1900)`, 15000);
    const delivered = await app.executeScript('return window.__delivered;');
    assert.equal(delivered.length, 2, JSON.stringify(delivered));
    const [gotChannel, event, at] = delivered[0];
    assert.equal(gotChannel, channel);
    assert.deepEqual(event.paths, [path]);
    assert.ok('modify' in event.type, JSON.stringify(event));
    const after = at - changedAt;
    assert.ok(after >= 1900 && after < 3500, `reported after ${after} ms`);

    assert.deepEqual(await app.invoke('resources.close', { rid: rid.value }), { ok: true, value: null });
    const missing = await app.invoke('fs.watch', {
      paths: [join(app.dirs.files, 'missing.md')], options: { delayMs: 2000 }, channel });
    assert.deepEqual(missing, { ok: false, error: 'No such file or directory (os error 2)' });
  });

  test('the page sets the window title and the window system shows it', async () => {
    const title = 'plan.md• — Penwick';
    assert.deepEqual(await app.invoke('window.set_title', { label: 'main', value: title }),
      { ok: true, value: null });
    assert.deepEqual(await app.invoke('window.title', { label: 'main' }), { ok: true, value: title });
    await until(async () => (await xdotool('getwindowname', mainWindow)).stdout.trim(), (name) => name === title,
      'the title on the window');
  });

  test('calls outside the grants and non-https addresses are refused with their texts', async () => {
    const cases = [
      ['window.set_size', { label: 'main', value: { width: 10, height: 10 } },
        'Command window.set_size not allowed by ACL'],
      ['window.minimize', { label: 'main' }, 'Command window.minimize not allowed by ACL'],
      ['shell.execute', { program: 'sh' }, 'Command shell.execute not allowed by ACL'],
      ['opener.open_url', { url: 'http://example.com/' }, 'Not allowed to open url http://example.com/'],
      ['opener.open_url', { url: 'mailto:a@example.com' }, 'Not allowed to open url mailto:a@example.com'],
      ['opener.open_url', { url: 'file:///etc/passwd' }, 'Not allowed to open url file:///etc/passwd'],
      // Granted, but the page never calls them and this shell does not offer them.
      ['fs.exists', { path: '/' }, 'Command fs.exists not found'],
      ['window.inner_size', { label: 'main' }, 'Command window.inner_size not found'],
      ['event.emit', { event: 'x', payload: null }, 'Command event.emit not found'],
      ['app.version', {}, 'Command app.version not found'],
    ];
    for (const [cmd, args, error] of cases)
      assert.deepEqual(await app.invoke(cmd, args), { ok: false, error }, cmd);
  });

  test('the key-value store keeps its file in the data directory, two-space JSON', async () => {
    const loaded = await app.invoke('store.load', { path: 'e2e-store.json' });
    assert.equal(loaded.ok, true, loaded.error);
    const rid = loaded.value;
    assert.deepEqual(await app.invoke('store.load', { path: 'e2e-store.json' }), { ok: true, value: rid });
    assert.deepEqual(await app.invoke('store.get', { rid, key: 'workspace' }),
      { ok: true, value: [null, false] });
    await app.invoke('store.set', { rid, key: 'workspace', value: { schemaVersion: 1 } });
    assert.deepEqual(await app.invoke('store.get', { rid, key: 'workspace' }),
      { ok: true, value: [{ schemaVersion: 1 }, true] });
    assert.deepEqual(await app.invoke('store.save', { rid }), { ok: true, value: null });
    const text = await readFile(join(app.dirs.data, 'com.penwick.app', 'e2e-store.json'), 'utf8');
    assert.equal(text, '{\n  "workspace": {\n    "schemaVersion": 1\n  }\n}');
    assert.deepEqual(await app.invoke('store.load', { path: '../escape.json' }), {
      ok: false, error: 'store path `../escape.json` must name a file inside the data directory' });
  });

  test('https addresses and link clicks open with the default application; a file is revealed', async () => {
    const log = join(app.dirs.files, 'opened.log');
    const recorder = join(app.dirs.files, 'recorder.sh');
    await writeFile(recorder, `#!/bin/sh\nprintf '%s\\n' "$@" >> '${log}'\n`, { mode: 0o755 });
    await mkdir(join(app.dirs.data, 'applications'), { recursive: true });
    await writeFile(join(app.dirs.data, 'applications', 'penwick-test-recorder.desktop'),
      `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\n` +
      'MimeType=x-scheme-handler/https;inode/directory;\nNoDisplay=true\n');
    await writeFile(join(app.dirs.config, 'mimeapps.list'),
      '[Default Applications]\nx-scheme-handler/https=penwick-test-recorder.desktop\n' +
      'inode/directory=penwick-test-recorder.desktop\n');
    const opened = (count) =>
      until(async () => (await readFile(log, 'utf8').catch(() => '')).split('\n').filter(Boolean),
        (lines) => lines.length >= count, `${count} addresses opened`);

    assert.deepEqual(await app.invoke('opener.open_url', { url: 'https://example.com/a?b=c' }),
      { ok: true, value: null });
    assert.deepEqual(await opened(1), ['https://example.com/a?b=c']);

    // The link rule: target "_blank" (or Ctrl/Shift), an allowed scheme, default not prevented.
    await app.executeScript(`
      for (const [id, href, target] of [['plain', 'https://example.com/plain', ''],
                                         ['http', 'http://example.com/http', '_blank'],
                                         ['handled', 'https://example.com/handled', '_blank'],
                                         ['blank', 'https://example.com/blank', '_blank']]) {
        const a = document.createElement('a');
        a.id = 'link-' + id; a.href = href; a.target = target; a.textContent = id;
        a.style.cssText = 'position:fixed;top:200px;left:300px;z-index:99999;display:block';
        if (id === 'handled') a.addEventListener('click', (e) => e.preventDefault());
        a.addEventListener('click', () => { window.__clicked = id; });
        document.body.appendChild(a);
      }`);
    for (const id of ['plain', 'http', 'handled', 'blank']) {
      await app.executeScript(`
        for (const a of document.querySelectorAll('[id^=link-]')) a.style.display = 'none';
        document.getElementById('link-${id}').style.display = 'block';`);
      await app.session('POST', `/element/${await app.findElement(`#link-${id}`)}/click`, {});
      await app.waitFor(`window.__clicked === '${id}'`);
    }
    assert.deepEqual(await opened(2), ['https://example.com/a?b=c', 'https://example.com/blank']);
    assert.equal(await app.executeScript('return location.href;'), 'penwick://app/index.html');

    // No file manager on this bus: revealing opens the file's folder.
    const file = join(app.dirs.files, 'reveal me.md');
    await writeFile(file, 'x');
    assert.deepEqual(await app.invoke('opener.reveal_item_in_dir', { paths: [file] }),
      { ok: true, value: null });
    const lines = await opened(3);
    assert.ok([app.dirs.files, pathToFileURL(app.dirs.files).href].includes(lines[2]), lines[2]);
    assert.deepEqual(
      await app.invoke('opener.reveal_item_in_dir', { paths: [join(app.dirs.files, 'gone.md')] }),
      { ok: false, error: 'No such file or directory (os error 2)' });
    await app.executeScript(`for (const a of document.querySelectorAll('[id^=link-]')) a.remove();`);
  });

  test('window.print() returns at once and opens the print dialog', async () => {
    const returned = await app.executeScript(`return window.print();`);
    assert.equal(returned, null);
    const dialog = await waitForWindow(pid, 'Print');
    await pressKeys(dialog, 'Escape');
    await waitForNoWindow(pid, 'Print');
  });
});

describe('the key-value store at exit', () => {
  test('unsaved changes are saved when the app ends; a store file that did not load is kept', async () => {
    const app = await launchApp();
    try {
      const dir = join(app.dirs.data, 'com.penwick.app');
      await mkdir(dir, { recursive: true });
      await writeFile(join(dir, 'corrupt.json'), '{"workspace": {"tabs": [');
      const session = await app.invoke('store.load', { path: 'penwick-store.json' });
      const corrupt = await app.invoke('store.load', { path: 'corrupt.json' });
      assert.equal(session.ok && corrupt.ok, true);
      assert.deepEqual(await app.invoke('store.get', { rid: corrupt.value, key: 'workspace' }),
        { ok: true, value: [null, false] });
      for (const rid of [session.value, corrupt.value])
        await app.invoke('store.set', { rid, key: 'workspace', value: { schemaVersion: 1 } });

      const pid = await app.appPid();
      await app.session('DELETE', '', undefined, 10000); // closes the window: the app ends
      app.sessionId = null;
      await waitForExit(pid);
      assert.equal(await readFile(join(dir, 'penwick-store.json'), 'utf8'),
        '{\n  "workspace": {\n    "schemaVersion": 1\n  }\n}');
      assert.equal(await readFile(join(dir, 'corrupt.json'), 'utf8'), '{"workspace": {"tabs": [');
    } finally {
      await app.close();
    }
  });
});
