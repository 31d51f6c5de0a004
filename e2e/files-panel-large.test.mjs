// A files panel of 10,000 entries in the real app, with the real wheel, pointer and keys: only
// the rows near the view are in the page, and every row still scrolls in, drags with the
// keyboard, renames through the menu, and a folder far down opens.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { access, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { centreOf, viewportOffset, waitUntil, xdotool } from './desktop.mjs';

const ENTRIES = 10000;
const FOLDER_AT = 6000;
const FOLDER_FILES = 2000;
const ROW = 22;
const exists = (path) => access(path).then(() => true, () => false);

/** 10,000 root entries with a collapsed folder of 2,000 files among them; a few files exist on disk. */
async function writeWorkspace(dir) {
  const file = (id) => ({ type: 'file', id, path: join(dir, `${id}.md`) });
  const tree = Array.from({ length: ENTRIES }, (_, i) => file(`e${i}`));
  const children = Array.from({ length: FOLDER_FILES }, (_, i) => file(`c${i}`));
  tree.splice(FOLDER_AT, 0, { type: 'folder', id: 'big', name: 'Big', expanded: false, children });
  for (const id of ['e0', 'e7000']) await writeFile(join(dir, `${id}.md`), `# ${id}\n`);
  const view = { filesPanelVisible: true, filesPanelWidth: 260, mode: 'editor', wordWrap: true, lineNumbers: true, autoSave: false };
  const record = { schemaVersion: 1, createdAt: '', updatedAt: '', view, tree, tabs: { order: ['e0'], activeId: 'e0', state: {} } };
  await writeFile(join(dir, 'large.pnws'), JSON.stringify(record));
  return join(dir, 'large.pnws');
}

describe('a files panel of 10,000 entries', () => {
  let app;
  let window;
  let offset;
  let files;

  const rowsInPage = () => app.executeScript('return document.querySelectorAll("[data-testid^=file-item-]").length;');
  const tree = (expression) => app.executeScript(`const t = document.querySelector('[data-testid="files-tree"]'); return ${expression};`);
  /** Scrolls the tree so that `line` is the top row, as a drag of the scroll bar would. */
  const scrollToLine = async (line) => {
    await tree(`(t.scrollTop = 4 + ${line} * ${ROW}, true)`);
    await app.waitFor(`(() => { const r = document.querySelector('[data-testid="file-item-e${line}"]');
      return !!r && Math.abs(r.getBoundingClientRect().top - document.querySelector('[data-testid="files-tree"]').getBoundingClientRect().top - 4) < ${ROW}; })()`);
  };
  /** Whether the element's box lies inside the tree area's visible box. */
  const inView = (css) =>
    app.executeScript(
      `const e = document.querySelector(arguments[0]); if (!e) return false;
       const r = e.getBoundingClientRect(), t = document.querySelector('[data-testid="files-tree"]').getBoundingClientRect();
       return r.top >= t.top && r.bottom <= t.bottom;`,
      [css],
    );

  before(async () => {
    files = await mkdtemp(join(tmpdir(), 'penwick-panel-large-'));
    app = await launchApp({ files: [await writeWorkspace(files)] });
    await app.waitFor('!!document.querySelector("[data-testid=file-item-e0]")', 60000);
    window = await app.xWindowId();
    await xdotool('windowfocus', '--sync', window);
    offset = await viewportOffset(app, window);
  });
  after(async () => {
    await app?.close();
    await rm(files, { recursive: true, force: true });
  });

  test('only the rows near the view are in the page, and the wheel brings the next ones in', async () => {
    assert.ok((await rowsInPage()) < 150, `${await rowsInPage()} rows in the page`);
    // The tree scrolls as far as if every row were there: 10,000 files and the folder's row.
    assert.equal(await tree('t.scrollHeight'), 8 + (ENTRIES + 1) * ROW);
    const p = await centreOf(app, offset, '[data-testid="files-tree"]');
    await xdotool('mousemove', '--window', window, p.x, p.y);
    for (let i = 0; i < 15; i++) await xdotool('click', 5);
    await waitUntil(async () => (await tree('t.scrollTop')) > 20 * ROW, 'the tree to scroll');
    const bottomLine = await tree(`Math.floor((t.scrollTop + t.clientHeight - 4) / ${ROW}) - 1`);
    await waitUntil(() => inView(`[data-testid="file-item-e${bottomLine}"]`), `row ${bottomLine} in view`);
    assert.equal(await app.executeScript('return !!document.querySelector("[data-testid=file-item-e0]");'), false);
  });

  test('a row far down is dragged with the keyboard', async () => {
    await scrollToLine(4000);
    await app.executeScript('document.querySelector("[data-testid=file-item-e4000]").focus();');
    const row = 'document.querySelector("[data-testid=file-item-e4000]")';
    await xdotool('key', 'space');
    await app.waitFor(`${row}.style.opacity === "0.4"`);
    await xdotool('key', 'Down');
    await app.waitFor(`/translate3d\\(0px, 2\\dpx/.test(${row}.style.transform)`);
    await xdotool('key', 'space');
    await waitUntil(
      () => app.executeScript(`const ids = [...document.querySelectorAll('[data-testid^="file-item-e400"]')].map((e) => e.dataset.testid);
        return ids.indexOf('file-item-e4001') >= 0 && ids.indexOf('file-item-e4001') < ids.indexOf('file-item-e4000');`),
      'e4000 after e4001',
    );
  });

  test('"Rename" from the menu of a row far down renames its file on disk', async () => {
    await scrollToLine(7000);
    const p = await centreOf(app, offset, '[data-testid="file-item-e7000"]');
    await xdotool('mousemove', '--window', window, p.x, p.y);
    await xdotool('click', 3);
    await app.waitFor('!!document.querySelector("[data-testid=context-menu]")');
    const item = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid=context-menu] [role=menuitem]')].findIndex((b) => b.textContent === 'Rename') + 1;`,
    );
    const q = await centreOf(app, offset, `[data-testid=context-menu] [role=menuitem]:nth-of-type(${item})`);
    await xdotool('mousemove', '--window', window, q.x, q.y);
    await xdotool('click', 1);
    await app.waitFor('document.activeElement?.hasAttribute("data-rename-field")');
    await xdotool('type', '--delay', 20, 'far.md');
    await xdotool('key', 'Return');
    await waitUntil(async () => (await exists(join(files, 'far.md'))) && !(await exists(join(files, 'e7000.md'))), 'the renamed file');
    await app.waitFor('document.querySelector("[data-testid=file-item-e7000]")?.textContent === "far.md"');
  });

  test('a folder far down opens with a click and its files scroll in', async () => {
    await scrollToLine(FOLDER_AT - 2);
    const p = await centreOf(app, offset, '[data-testid="folder-item-big"] > div');
    await xdotool('mousemove', '--window', window, p.x, p.y);
    await xdotool('click', 1);
    await waitUntil(() => inView('[data-testid="file-item-c0"]'), 'the folder\'s first file in view');
    assert.equal(await tree('t.scrollHeight'), 8 + (ENTRIES + 1 + FOLDER_FILES) * ROW);
    await tree(`(t.scrollTop = 4 + ${FOLDER_AT + 1500} * ${ROW}, true)`);
    await waitUntil(() => inView('[data-testid="file-item-c1499"]'), 'a file deep in the folder in view');
    assert.ok((await rowsInPage()) < 150);
  });

  test('a new folder comes into view at the end with its rename field', async () => {
    await scrollToLine(0);
    const p = await centreOf(app, offset, '[title="New Virtual Folder"]');
    await xdotool('mousemove', '--window', window, p.x, p.y);
    await xdotool('click', 1);
    await app.waitFor('document.activeElement?.hasAttribute("data-rename-field")');
    assert.equal(await app.executeScript('return document.activeElement.closest("[data-testid^=folder-item-]").dataset.testid;'),
      await app.executeScript('return [...document.querySelectorAll("[data-testid^=folder-item-]")].at(-1).dataset.testid;'));
    await waitUntil(() => inView('[data-rename-field]'), 'the field in view');
    await xdotool('type', '--delay', 20, 'Last');
    await xdotool('key', 'Return');
    await app.waitFor('[...document.querySelectorAll("[data-testid^=folder-item-]")].at(-1).textContent === "Last"');
  });
});
