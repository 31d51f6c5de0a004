// The list of all tabs in the real window, with the real pointer and wheel: with 40 tabs it keeps
// inside the window and scrolls inside itself, and a file name of 231 characters is cut short.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { centreOf, clickAt, painted, viewportOffset, waitUntil, xdotool } from './desktop.mjs';

const LONG_NAME = `long-${'x'.repeat(223)}.md`;
const names = [LONG_NAME, ...Array.from({ length: 39 }, (_, i) => `tab-${String(i + 1).padStart(2, '0')}.md`)];
const shotsDir = process.env.PENWICK_E2E_SHOTS ?? tmpdir();

// The list's box and scrolling against the window's, and whether it is shown at all.
const listState = `
  const list = document.querySelector('[data-testid="all-tabs-menu"]');
  if (!list) return { open: false };
  const r = list.getBoundingClientRect();
  return { open: true, left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width,
    windowWidth: window.innerWidth, windowHeight: window.innerHeight,
    rows: list.querySelectorAll('[role="menuitem"]').length,
    scrollTop: list.scrollTop, maxScroll: list.scrollHeight - list.clientHeight };`;

describe('the list of all tabs', () => {
  let dir;
  let app;
  let window;
  let offset;
  const list = () => app.executeScript(listState);
  const activeCaption = () =>
    app.executeScript(`return document.querySelector('[data-testid="tab-strip"] [data-active]').firstElementChild.textContent;`);

  async function openList() {
    const toggle = await centreOf(app, offset, '[title="All open tabs"]');
    if ((await list()).open) {
      await clickAt(window, toggle);
      await app.waitFor(`!document.querySelector('[data-testid="all-tabs-menu"]')`);
    }
    await clickAt(window, toggle);
    await app.waitFor(`!!document.querySelector('[data-testid="all-tabs-menu"]')`);
  }

  before(async () => {
    assert.equal(LONG_NAME.length, 231);
    dir = await mkdtemp(join(tmpdir(), 'penwick-all-tabs-'));
    const paths = names.map((name) => join(dir, name));
    for (const path of paths) await writeFile(path, `# ${path}\n`);
    app = await launchApp({ files: paths });
    await app.waitFor(`document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]').length === ${names.length}`);
    window = await app.xWindowId();
    offset = await viewportOffset(app, window);
  });
  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('with 40 tabs the list keeps inside the window, and the wheel brings its last row to the pointer', async () => {
    assert.deepEqual(await app.executeScript('return [window.outerWidth, window.outerHeight];'), [1280, 800]);
    await openList();
    const shown = await list();
    assert.equal(shown.rows, 40);
    assert.ok(shown.left >= 0 && shown.right <= shown.windowWidth, `list from ${shown.left} to ${shown.right}`);
    assert.ok(shown.bottom <= shown.windowHeight, `list ends at ${shown.bottom} of ${shown.windowHeight}`);
    assert.ok(shown.maxScroll > 0, 'the list does not need to scroll');

    // The pointer rests near the list's bottom, inside the window, and the wheel turns there.
    const lastRow = '[data-testid="all-tabs-menu"] [role="menuitem"]:last-child';
    const point = { x: Math.round(offset.x + (shown.left + shown.right) / 2), y: Math.round(offset.y + shown.bottom - 10) };
    await xdotool('mousemove', '--window', window, point.x, point.y);
    for (let i = 0; i < 30; i++) await xdotool('click', 5);
    await waitUntil(async () => {
      const now = await list();
      return now.open && now.scrollTop >= now.maxScroll - 1;
    }, 'the list scrolled to its end');
    assert.equal((await list()).open, true, 'the list closed while the pointer was inside it');
    await painted(app);
    await app.screenshot(join(shotsDir, 'all-tabs-list-scrolled.png'));

    // The last row is in view, inside the window, and a click on it activates its tab.
    const row = await app.executeScript(
      `const r = document.querySelector(arguments[0]).getBoundingClientRect();
       return { top: r.top, bottom: r.bottom, text: document.querySelector(arguments[0]).textContent };`,
      [lastRow],
    );
    assert.equal(row.text, 'tab-39.md');
    assert.ok(row.bottom <= shown.bottom + 0.5 && row.top >= shown.top, `last row at ${row.top}..${row.bottom}`);
    await clickAt(window, await centreOf(app, offset, lastRow));
    await waitUntil(async () => (await activeCaption()) === '40. tab-39.md', 'the last row’s tab active');
    assert.equal((await list()).open, false);
  });

  test('a name of 231 characters leaves the list no wider than the window, cut with an ellipsis', async () => {
    await openList();
    const shown = await list();
    assert.ok(shown.left >= 0 && shown.width <= shown.windowWidth, `list from ${shown.left}, ${shown.width} px wide`);
    const name = await app.executeScript(`
      const span = document.querySelector('[data-testid="all-tabs-menu"] [role="menuitem"]:first-child span:last-child');
      return { text: span.textContent, cut: span.scrollWidth > span.clientWidth,
        overflow: getComputedStyle(span).textOverflow, right: span.getBoundingClientRect().right };`);
    assert.deepEqual([name.text, name.cut, name.overflow], [LONG_NAME, true, 'ellipsis']);
    assert.ok(name.right <= shown.right, `the name ends at ${name.right}, the list at ${shown.right}`);
    await painted(app);
    await app.screenshot(join(shotsDir, 'all-tabs-list-long-name.png'));
    // Its row still activates its tab.
    await clickAt(window, await centreOf(app, offset, '[data-testid="all-tabs-menu"] [role="menuitem"]:first-child'));
    await waitUntil(async () => (await activeCaption()) === `1. ${LONG_NAME}`, 'the long name’s tab active');
  });
});
