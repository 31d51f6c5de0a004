// The files panel in the real app, driven with the real pointer and keyboard through xdotool:
// dragging a row, the context menu at the pointer, a rename on disk and the real yes/no question.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { access, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { dialogsNamed, editorText, sleep, waitUntil, xdotool } from './desktop.mjs';

const exists = (path) => access(path).then(() => true, () => false);

/** A workspace of three root files, a folder "Notes" with two files, and a missing file. */
async function writeWorkspace(dir) {
  const path = (name) => join(dir, name);
  for (const name of ['a.md', 'b.md', 'c.md', 'n1.md', 'n2.md']) await writeFile(path(name), `# ${name}\n`);
  const file = (id, name, extra = {}) => ({ type: 'file', id, path: path(name), ...extra });
  const tree = [
    file('a', 'a.md'),
    file('b', 'b.md'),
    file('c', 'c.md'),
    { type: 'folder', id: 'notes', name: 'Notes', expanded: true, children: [file('n1', 'n1.md'), file('n2', 'n2.md')] },
    file('gone', 'gone.md', { isMissing: true }),
  ];
  const view = { filesPanelVisible: true, filesPanelWidth: 260, mode: 'editor', wordWrap: true, lineNumbers: true, autoSave: false };
  const record = { schemaVersion: 1, createdAt: '', updatedAt: '', view, tree, tabs: { order: ['a'], activeId: 'a', state: {} } };
  await writeFile(path('panel.pnws'), JSON.stringify(record, null, 2));
  return path('panel.pnws');
}

describe('the files panel with the real pointer', () => {
  let app;
  let pid;
  let window;
  let files;

  /** How far the web view stands below the X window's top: the menu bar is above it. */
  async function pageTop() {
    const inner = await app.executeScript('return window.innerHeight;');
    const { stdout } = await xdotool('getwindowgeometry', '--shell', window);
    return Number(/HEIGHT=(\d+)/.exec(stdout)[1]) - inner;
  }

  /** A point of a page element in the X window's coordinates: its centre, or 20 px in from its left. */
  async function windowPoint(selector, at = 'centre') {
    const r = await app.executeScript(
      `const r = document.querySelector(arguments[0]).getBoundingClientRect();
       return { x: r.left, y: r.top, w: r.width, h: r.height };`,
      [selector],
    );
    const x = Math.round(r.x + (at === 'centre' ? r.w / 2 : 20));
    return { x, y: Math.round((await pageTop()) + r.y + r.h / 2) };
  }

  const rowOrder = () =>
    app.executeScript(`return [...document.querySelectorAll('[data-testid="files-tree"] [data-testid^="file-item-"], [data-testid="files-tree"] [data-testid^="folder-item-"]')]
      .map((e) => e.dataset.testid.replace(/^(file|folder)-item-/, '')).join(' ');`);

  async function rightClick(selector) {
    const p = await windowPoint(selector, 'left');
    await xdotool('mousemove', '--window', window, p.x, p.y);
    await xdotool('click', 3);
    await app.waitFor('document.querySelector("[data-testid=context-menu]")');
    return p;
  }

  async function clickMenuItem(label) {
    const index = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid=context-menu] [role=menuitem]')].findIndex((b) => b.textContent === arguments[0]);`,
      [label],
    );
    assert.ok(index >= 0, `no menu item ${label}`);
    const p = await windowPoint(`[data-testid=context-menu] [role=menuitem]:nth-of-type(${index + 1})`);
    await xdotool('mousemove', '--window', window, p.x, p.y);
    await xdotool('click', 1);
  }

  before(async () => {
    files = await mkdtemp(join(tmpdir(), 'penwick-panel-'));
    // The workspace is handed over at launch, as the desktop hands over a file opened with the app.
    app = await launchApp({ files: [await writeWorkspace(files)] });
    pid = await app.appPid();
    window = await app.xWindowId();
    await app.waitFor('document.querySelectorAll("[data-testid^=file-item-]").length === 6');
    await xdotool('windowfocus', '--sync', window);
  });
  after(async () => {
    await app?.close();
    await rm(files, { recursive: true, force: true });
  });

  test('a row dragged with the pointer past 5 px moves in the list', async () => {
    assert.equal(await rowOrder(), 'a b c notes n1 n2 gone');
    const from = await windowPoint('[data-testid=file-item-a]');
    const to = await windowPoint('[data-testid=file-item-c]');
    await xdotool('mousemove', '--window', window, from.x, from.y);
    await xdotool('mousedown', 1);
    const steps = 8;
    for (let i = 1; i <= steps; i++) {
      await xdotool('mousemove', '--window', window, from.x, Math.round(from.y + ((to.y - from.y) * i) / steps));
      await sleep(30);
    }
    await app.waitFor('document.querySelector("[data-testid=file-item-a]").style.opacity === "0.4"');
    await xdotool('mouseup', 1);
    await waitUntil(async () => (await rowOrder()) === 'b c a notes n1 n2 gone', 'the new order');
  });

  test('a right click opens the menu at the pointer, and "Rename" renames the file on disk', async () => {
    const p = await rightClick('[data-testid=file-item-b]');
    const corner = await app.executeScript(
      `const r = document.querySelector('[data-testid=context-menu]').getBoundingClientRect(); return [r.left, r.top];`,
    );
    const top = await pageTop();
    assert.ok(Math.abs(corner[0] - p.x) <= 1 && Math.abs(corner[1] + top - p.y) <= 1, `menu at ${corner}, pointer at ${p.x},${p.y}`);

    await clickMenuItem('Rename');
    await app.waitFor('document.activeElement?.hasAttribute("data-rename-field")');
    await app.waitFor('document.activeElement.selectionEnd - document.activeElement.selectionStart === 4');
    await xdotool('type', '--delay', 20, 'renamed.md');
    await xdotool('key', 'Return');
    await waitUntil(async () => (await exists(join(files, 'renamed.md'))) && !(await exists(join(files, 'b.md'))), 'the renamed file');
    assert.equal(await readFile(join(files, 'renamed.md'), 'utf8'), '# b.md\n');
    await app.waitFor('document.querySelector("[data-testid=file-item-b]").textContent === "renamed.md"');
  });

  test('a rename onto an existing file is refused and the user is told', async () => {
    await rightClick('[data-testid=file-item-c]');
    await clickMenuItem('Rename');
    await app.waitFor('document.activeElement?.hasAttribute("data-rename-field")');
    await xdotool('type', '--delay', 20, 'a.md');
    await xdotool('key', 'Return');
    let message = [];
    await waitUntil(async () => (message = await dialogsNamed(pid, 'Penwick')).length > 0, 'the error message');
    assert.equal(await readFile(join(files, 'a.md'), 'utf8'), '# a.md\n');
    assert.equal(await readFile(join(files, 'c.md'), 'utf8'), '# c.md\n');
    await xdotool('windowfocus', '--sync', message[0]);
    await xdotool('key', 'Return');
    await waitUntil(async () => (await dialogsNamed(pid, 'Penwick')).length === 0, 'the message to close');
    assert.equal(await app.executeScript('return document.querySelector("[data-testid=file-item-c]").textContent;'), 'c.md');
  });

  test('Delete after a click on a folder row asks about that folder; the file opened before stays', async () => {
    await xdotool('windowfocus', '--sync', window);
    const file = await windowPoint('[data-testid=file-item-a]');
    await xdotool('mousemove', '--window', window, file.x, file.y);
    await xdotool('click', 1);
    await waitUntil(async () => (await app.executeScript(editorText)) === '# a.md\n', 'the file opened');
    await app.executeScript(`document.querySelector('.cm-content').focus();`);
    await xdotool('key', '--clearmodifiers', 'ctrl+End');
    await xdotool('type', '--delay', 20, 'unsaved');
    await waitUntil(async () => (await app.executeScript(editorText)) === '# a.md\nunsaved', 'the text typed');
    const folder = await windowPoint('[data-testid=folder-item-notes] > div', 'left');
    await xdotool('mousemove', '--window', window, folder.x, folder.y);
    await xdotool('click', 1);
    await app.waitFor('!document.querySelector("[data-testid=file-item-n1]")');
    await xdotool('key', '--clearmodifiers', 'Delete');
    let question = [];
    await waitUntil(async () => (question = await dialogsNamed(pid, 'Penwick')).length > 0, 'the question about the folder');
    await xdotool('windowfocus', '--sync', question[0]);
    await xdotool('key', '--clearmodifiers', 'alt+n');
    await waitUntil(async () => (await dialogsNamed(pid, 'Penwick')).length === 0, 'the question to close');
    assert.equal(await rowOrder(), 'b c a notes gone');
    // Its tab is still open, active, with the unsaved text.
    assert.equal(await app.executeScript(editorText), '# a.md\nunsaved');
    assert.equal(await app.executeScript('return !!document.querySelector("[data-testid=file-item-a].italic");'), true);
    // Open again for the next test.
    await xdotool('windowfocus', '--sync', window);
    await xdotool('mousemove', '--window', window, folder.x, folder.y);
    await xdotool('click', 1);
    await app.waitFor('!!document.querySelector("[data-testid=file-item-n1]")');
  });

  test('"Remove Folder" asks the real question; yes moves its files to the root', async () => {
    await xdotool('windowfocus', '--sync', window);
    await rightClick('[data-testid=folder-item-notes] > div');
    await clickMenuItem('Remove Folder');
    let question = [];
    await waitUntil(async () => (question = await dialogsNamed(pid, 'Penwick')).length > 0, 'the question');
    assert.equal(await app.executeScript('return !!document.querySelector("[data-testid=folder-item-notes]");'), true);
    await xdotool('windowfocus', '--sync', question[0]);
    await xdotool('key', '--clearmodifiers', 'alt+y');
    await waitUntil(async () => (await rowOrder()) === 'b c a gone n1 n2', 'the files at the root');
    assert.equal(await app.executeScript('return !!document.querySelector("[data-testid=context-menu]");'), false);
  });
});
