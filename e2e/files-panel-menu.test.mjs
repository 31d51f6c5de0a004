// The files panel's context menu in the real window, with the real wheel and pointer: opened on
// the last row of a long, wide panel, by the window's bottom right corner, it is moved inside the
// window, and every item there can be clicked.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { access, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { painted, viewportOffset, waitUntil, xdotool } from './desktop.mjs';

const FILES = 60;
const PANEL_WIDTH = 1000;
// A long folder name makes the menu's "Move to" item, and so the menu, wide.
const FOLDER = `Projects of the year with a long name ${'x'.repeat(30)}`;
const shotsDir = process.env.PENWICK_E2E_SHOTS ?? tmpdir();
const exists = (path) => access(path).then(() => true, () => false);

async function writeWorkspace(dir) {
  const files = Array.from({ length: FILES }, (_, i) => ({ type: 'file', id: `e${i}`, path: join(dir, `e${i}.md`) }));
  for (const file of files) await writeFile(file.path, `# ${file.id}\n`);
  const tree = [{ type: 'folder', id: 'p', name: FOLDER, expanded: false, children: [] }, ...files];
  const view = { filesPanelVisible: true, filesPanelWidth: PANEL_WIDTH, mode: 'editor', wordWrap: true, lineNumbers: true, autoSave: false };
  const record = { schemaVersion: 1, createdAt: '', updatedAt: '', view, tree, tabs: { order: ['e0'], activeId: 'e0', state: {} } };
  await writeFile(join(dir, 'menu.pnws'), JSON.stringify(record));
  return join(dir, 'menu.pnws');
}

// Every item of the menu, with its box, against the window.
const menuState = `
  const menu = document.querySelector('[data-testid="context-menu"]');
  if (!menu) return null;
  const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
  return { box: box(menu), window: { width: innerWidth, height: innerHeight },
    items: [...menu.querySelectorAll('[role="menuitem"]')].map((b) => ({ label: b.textContent, ...box(b) })) };`;

describe('the files panel menu by the window’s edges', () => {
  let files;
  let app;
  let window;
  let offset;

  before(async () => {
    files = await mkdtemp(join(tmpdir(), 'penwick-panel-menu-'));
    app = await launchApp({ files: [await writeWorkspace(files)] });
    await app.waitFor(`!!document.querySelector('[data-testid="file-item-e0"]')`, 30000);
    window = await app.xWindowId();
    await xdotool('windowfocus', '--sync', window);
    offset = await viewportOffset(app, window);
  });
  after(async () => {
    await app?.close();
    await rm(files, { recursive: true, force: true });
  });

  test('the panel takes the recorded width, past half the window', async () => {
    const widths = await app.executeScript(`return [innerWidth, Math.round(document.querySelector('[data-testid="files-panel"]').getBoundingClientRect().width)];`);
    assert.deepEqual(widths, [1280, PANEL_WIDTH]);
  });

  test('on the last row at the bottom right every item is inside the window, and "Rename" renames the file', async () => {
    // The wheel brings the last row to the panel's bottom.
    const last = `[data-testid="file-item-e${FILES - 1}"]`;
    const tree = await app.executeScript(`const r = document.querySelector('[data-testid="files-tree"]').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];`);
    await xdotool('mousemove', '--window', window, Math.round(offset.x + tree[0]), Math.round(offset.y + tree[1]));
    for (let i = 0; i < 30; i++) await xdotool('click', 5);
    await waitUntil(() => app.executeScript(`const t = document.querySelector('[data-testid="files-tree"]');
      const r = document.querySelector(arguments[0]); return !!r && t.scrollTop >= t.scrollHeight - t.clientHeight - 1
        && r.getBoundingClientRect().bottom <= t.getBoundingClientRect().bottom;`, [last]), 'the last row in view');

    // A right click near the row's right end, by the bottom right corner of the panel.
    const row = await app.executeScript(`const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.right - 10, r.top + r.height / 2];`, [last]);
    await xdotool('mousemove', '--window', window, Math.round(offset.x + row[0]), Math.round(offset.y + row[1]));
    await xdotool('click', 3);
    await app.waitFor(`!!document.querySelector('[data-testid="context-menu"]')`);
    await painted(app);
    const menu = await app.executeScript(menuState);
    await app.screenshot(join(shotsDir, 'files-panel-menu-corner.png'));
    // Placed at the pointer it would run off the window below and to the right.
    const [width, height] = [menu.box.right - menu.box.left, menu.box.bottom - menu.box.top];
    assert.ok(row[1] + height > menu.window.height, `a ${height} px tall menu at ${row[1]} fits below the pointer`);
    for (const item of menu.items) {
      assert.ok(item.left >= 0 && item.top >= 0 && item.right <= menu.window.width && item.bottom <= menu.window.height,
        `"${item.label}" at ${JSON.stringify(item)} is outside the ${menu.window.width}×${menu.window.height} window`);
    }
    assert.ok(row[0] + width > menu.window.width, `a ${width} px wide menu at ${row[0]} fits right of the pointer`);
    assert.deepEqual(menu.items.map((i) => i.label),
      ['Open', 'Show in Files', 'Rename', `Move to "${FOLDER}"`, 'Remove from Panel', 'New Virtual Folder']);

    // "Rename" is clicked where it is shown.
    const rename = menu.items.find((i) => i.label === 'Rename');
    await xdotool('mousemove', '--window', window, Math.round(offset.x + (rename.left + rename.right) / 2), Math.round(offset.y + (rename.top + rename.bottom) / 2));
    await xdotool('click', 1);
    await app.waitFor('document.activeElement?.hasAttribute("data-rename-field")');
    await xdotool('type', '--delay', 20, 'last.md');
    await xdotool('key', 'Return');
    await waitUntil(async () => (await exists(join(files, 'last.md'))) && !(await exists(join(files, `e${FILES - 1}.md`))), 'the renamed file');
  });
});
