// Workspace files and sessions that no user would make, in the real app, each handed over at
// launch and kept as the session of a plain start: names and paths of millions of characters,
// hundreds of entries that cannot be opened, and ten thousand tabs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { dialogsNamed, editorText, pressKeys, until, waitForNoWindow, waitForWindow, xdotool } from './desktop.mjs';

const MESSAGE_TITLE = 'Penwick';
const PLAIN_TITLE = 'Untitled — Penwick';

const workspace = (tree, order = [], activeId = order.at(-1) ?? '') => ({
  schemaVersion: 1,
  view: { filesPanelVisible: true, filesPanelWidth: 260, mode: 'editor', wordWrap: true, lineNumbers: true, autoSave: false },
  tree,
  tabs: { order, activeId, state: {} },
});

const windowName = async (window) => (await xdotool('getwindowname', window)).stdout.trim();

async function geometry(window) {
  const { stdout } = await xdotool('getwindowgeometry', '--shell', window);
  return Object.fromEntries(stdout.trim().split('\n').map((line) => line.split('=')).map(([k, v]) => [k, Number(v)]));
}

async function screenSize() {
  const [width, height] = (await xdotool('getdisplaygeometry')).stdout.trim().split(/\s+/).map(Number);
  return { width, height };
}

/** The one message of the app: it fits on the screen, and Return closes it; no other follows. */
async function onlyMessageFits(app) {
  const pid = await app.appPid();
  const message = await waitForWindow(pid, MESSAGE_TITLE, 30000);
  const box = await geometry(message);
  const screen = await screenSize();
  assert.ok(box.WIDTH <= screen.width && box.HEIGHT <= screen.height, `a message of ${box.WIDTH}×${box.HEIGHT} px`);
  await pressKeys(message, 'Return');
  await waitForNoWindow(pid, MESSAGE_TITLE);
}

const folderRows = (app) => app.executeScript('return document.querySelectorAll("[data-testid^=folder-item-], [data-testid^=file-item-]").length;');

/** The session file of a data directory, as the store service keeps it. */
const storeFile = (data) => join(data, 'com.penwick.app', 'penwick-store.json');

async function writeSession(data, record) {
  await mkdir(join(data, 'com.penwick.app'), { recursive: true, mode: 0o700 });
  await writeFile(storeFile(data), JSON.stringify({ workspace: record }));
}

async function savedSession(data) {
  const text = await readFile(storeFile(data), 'utf8').catch(() => 'null');
  try {
    return JSON.parse(text)?.workspace ?? null;
  } catch {
    return null;
  }
}

/** A key typed into the editor arrives: the page answers and shows a document. */
async function typedIntoEditor(app, key) {
  const window = await app.xWindowId();
  await app.executeScript(`document.querySelector('.cm-content').focus();`);
  await pressKeys(window, key);
  await until(() => app.executeScript(editorText), (text) => text === key, `${key} typed into the editor`, 20000);
}

describe('a workspace past the bounds of a record', () => {
  let dir;
  const cases = [];
  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-hostile-ws-'));
    const longName = 'x'.repeat(30_000_000);
    const longPath = '/' + 'p'.repeat(10_000_000) + '.md';
    cases.push(
      ['a folder named with 30,000,000 characters', workspace([{ type: 'folder', id: 'f', name: longName, expanded: true, children: [] }])],
      ['a file entry whose path is 10,000,000 characters long', workspace([{ type: 'file', id: 'a', path: longPath }], ['a'])],
    );
  });
  after(async () => rm(dir, { recursive: true, force: true }));

  test('handed over at launch, each is refused with a message that fits on the screen', async () => {
    for (const [name, record] of cases) {
      const path = join(dir, 'hostile.pnws');
      await writeFile(path, JSON.stringify(record));
      const app = await launchApp({ files: [path] });
      try {
        await onlyMessageFits(app);
        assert.equal(await windowName(await app.xWindowId()), PLAIN_TITLE, name);
        assert.equal(await folderRows(app), 0, name);
        await typedIntoEditor(app, 'q');
      } finally {
        await app.close();
      }
    }
  });

  test('kept as the session, each starts the page with its defaults, and the next session is plain', async () => {
    for (const [name, record] of cases) {
      const data = join(dir, `data-${cases.findIndex(([n]) => n === name)}`);
      await writeSession(data, record);
      const app = await launchApp({ env: { XDG_DATA_HOME: data } });
      try {
        await typedIntoEditor(app, 'z');
        assert.equal(await folderRows(app), 0, name);
        assert.deepEqual(await dialogsNamed(await app.appPid(), MESSAGE_TITLE), [], name);
        // The typed key is a change: the session is written again, now without the record.
        await until(() => savedSession(data), (s) => Array.isArray(s?.tree) && s.tree.length === 0, 'the plain session', 20000);
      } finally {
        await app.close();
      }
    }
  });

  test('a long path within the bounds that cannot be opened gets a message that fits on the screen', async () => {
    // 16 folders of 240 characters: a path of about 3,900 bytes, which the system accepts.
    let deep = dir;
    for (let i = 0; i < 16; i++) deep = join(deep, String(i % 10).repeat(240));
    await mkdir(deep, { recursive: true });
    const path = join(dir, 'deep.pnws');
    await writeFile(path, JSON.stringify(workspace([{ type: 'file', id: 'd', path: deep }], ['d'])));
    const app = await launchApp({ files: [path] });
    try {
      await onlyMessageFits(app);
    } finally {
      await app.close();
    }
  });
});

describe('entries that cannot be opened', () => {
  let dir;
  let record;
  let last;
  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-hostile-dirs-'));
    const tree = [];
    for (let i = 0; i < 200; i++) {
      const folder = join(dir, `folder-${i}`);
      await mkdir(folder);
      tree.push({ type: 'file', id: `d${i}`, path: folder });
    }
    last = join(dir, 'last.md');
    await writeFile(last, 'the last entry');
    tree.push({ type: 'file', id: 'last', path: last });
    record = workspace(tree, tree.map((n) => n.id));
  });
  after(async () => rm(dir, { recursive: true, force: true }));

  const opensWithOneMessage = async (app) => {
    await until(() => app.executeScript(editorText), (t) => t === 'the last entry', 'the readable entry', 30000);
    await onlyMessageFits(app);
  };

  test('200 folders in a workspace handed over at launch are told of in one message', async () => {
    const path = join(dir, 'folders.pnws');
    await writeFile(path, JSON.stringify(record));
    const app = await launchApp({ files: [path] });
    try {
      await opensWithOneMessage(app);
    } finally {
      await app.close();
    }
  });

  test('the same 200 folders restored from the session are told of in one message', async () => {
    const data = join(dir, 'data');
    await writeSession(data, record);
    const app = await launchApp({ env: { XDG_DATA_HOME: data } });
    try {
      await opensWithOneMessage(app);
    } finally {
      await app.close();
    }
  });
});

describe('ten thousand tabs', () => {
  const COUNT = 10000;
  let dir;
  let path;
  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-hostile-tabs-'));
    const tree = [];
    for (let i = 0; i < COUNT; i++) {
      const file = join(dir, `tab-${i}.md`);
      if (i % 100 === 99) await writeFile(file, `# Tab ${i}\n`);
      tree.push({ type: 'file', id: `t${i}`, path: file });
    }
    path = join(dir, 'tabs.pnws');
    await writeFile(path, JSON.stringify(workspace(tree, tree.map((n) => n.id))));
  });
  after(async () => rm(dir, { recursive: true, force: true }));

  // How many tabs the strip holds: the active tab's caption starts with its place in it.
  const OPENED = `(() => {
    const active = document.querySelector('[data-testid="tab-strip"] [data-active]');
    return active ? Number(active.textContent.split('.')[0]) : 0;
  })()`;

  test('the page answers a key while the tabs of a workspace open, and then all of them are open', async () => {
    const app = await launchApp({ files: [path] });
    try {
      // What the page had done when it drew the answer to the key: the preview shown, and how
      // many tabs were open by then.
      await app.executeScript(`
        window.__answered = null;
        document.addEventListener('keydown', (e) => {
          if (!(e.ctrlKey && e.shiftKey && e.key === 'P')) return;
          const look = () => requestAnimationFrame(() => {
            const pane = document.querySelector('[data-testid="preview-pane"]');
            if (getComputedStyle(pane).display === 'none') return look();
            window.__answered = { opened: ${OPENED} };
          });
          look();
        }, true);`);
      await until(() => app.executeScript(`return ${OPENED};`), (n) => n > 0, 'the first tabs', 30000);
      await pressKeys(await app.xWindowId(), 'ctrl+shift+p');
      const answered = await until(() => app.executeScript('return window.__answered;'), (a) => a !== null, 'the preview', 30000);
      assert.ok(answered.opened < COUNT, `the key was answered only once ${answered.opened} tabs were open`);
      await until(() => app.executeScript(`return ${OPENED};`), (n) => n === COUNT, 'every tab open', 60000);
    } finally {
      await app.close();
    }
  });
});

describe('a message of one long word', () => {
  test('breaks inside the word and fits on the screen', async () => {
    const app = await launchApp();
    try {
      await app.executeScript(`window.__PENWICK_BRIDGE__.invoke('dialog.message',
        { message: 'Could not open /' + 'y'.repeat(1000), options: { title: 'Penwick', kind: 'error' } });`);
      await onlyMessageFits(app);
    } finally {
      await app.close();
    }
  });
});
