// The menu bar's menus over the page, on a display without a compositor (Xvfb): once a menu
// closes, the area it covered shows the page again, not the window's background.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';

const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const shotsDir = process.env.PENWICK_E2E_SHOTS ?? tmpdir();

// What the X server shows of the window (no compositor keeps anything else).
async function grab(window, path) {
  await run('import', ['-window', window, path]);
  return path;
}

async function differingPixels(a, b) {
  const result = await run('compare', ['-metric', 'AE', '-fuzz', '2%', a, b, 'null:']).catch((e) => e);
  return Number(String(result.stderr).trim().split(' ')[0]);
}

// Polls the window until its pixels (do not) match `reference`.
async function waitForPixels(window, reference, shot, { same, timeoutMs }) {
  const deadline = Date.now() + timeoutMs;
  let differing;
  do {
    differing = await differingPixels(reference, await grab(window, shot));
    if ((differing === 0) === same) return differing;
    await sleep(50);
  } while (Date.now() < deadline);
  return differing;
}

// A picture of the window once two grabs in a row agree (the page's own transitions are over).
async function stillPicture(window, path) {
  const previous = `${path}.previous.png`;
  await grab(window, previous);
  for (let i = 0; i < 50; i++) {
    if ((await differingPixels(previous, await grab(window, path))) === 0) return path;
    await run('cp', [path, previous]);
  }
  assert.fail('the window never held still');
}

describe('menus over the page', () => {
  let app;
  let window;
  let file;

  before(async () => {
    file = join(tmpdir(), `penwick-menus-${process.pid}.md`);
    const line = (i) => `Line ${i} of editor text that reaches far across the window, under every menu`;
    await writeFile(file, Array.from({ length: 40 }, (_, i) => line(i)).join('\n'));
    app = await launchApp({ files: [file] });
    window = await app.xWindowId();
    await app.waitFor(`document.querySelectorAll('.cm-line').length >= 20`);
    // No blinking caret and no focus ring: the page holds still between two pictures.
    await app.executeScript('document.activeElement?.blur();');
  });
  after(async () => {
    await app?.close();
    await rm(file, { force: true });
  });

  // Menu titles in the menu bar, by their x position in the window.
  for (const [menu, x] of [['File', 20], ['View', 103], ['Workspace', 170]]) {
    test(`the page is repainted at once where the ${menu} menu was`, async () => {
      const reference = join(shotsDir, `menu-${menu}-before.png`);
      const shot = join(shotsDir, `menu-${menu}-after.png`);
      await stillPicture(window, reference);
      await run('xdotool', ['windowfocus', '--sync', window]);
      await run('xdotool', ['mousemove', '--window', window, String(x), '12', 'click', '1']);
      const open = await waitForPixels(window, reference, shot, { same: false, timeoutMs: 15000 });
      assert.ok(open > 0, `the ${menu} menu never showed`);
      await run('xdotool', ['key', 'Escape']);
      // Without a repaint of the page the menu's area keeps the window's background for good.
      const left = await waitForPixels(window, reference, shot, { same: true, timeoutMs: 10000 });
      assert.equal(left, 0, `${left} pixels still differ after the ${menu} menu closed (see ${shot})`);
    });
  }
});
