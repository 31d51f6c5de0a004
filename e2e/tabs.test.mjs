// The tab bar in the real app: many tabs in a scrolling strip, reordering with the real pointer,
// closing with the middle button, and switching tabs with real keys.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { centreOf, clickAt, drag, pageAtRest, painted, pressKeys, viewportOffset, xdotool } from './desktop.mjs';

const shotsDir = process.env.PENWICK_E2E_SHOTS ?? join(tmpdir(), 'penwick-e2e-shots');
const COUNT = 15;
const names = Array.from({ length: COUNT }, (_, i) => `note-${String(i + 1).padStart(2, '0')}.md`);

// The strip as the page shows it: captions in order, the active tab, widths and scrolling.
const stripState = `
  const strip = document.querySelector('[data-testid="tab-strip"]');
  const tabs = [...strip.querySelectorAll('[data-testid^="tab-"]')];
  const active = tabs.find((t) => t.hasAttribute('data-active'));
  const s = strip.getBoundingClientRect();
  const a = active.getBoundingClientRect();
  return {
    captions: tabs.map((t) => t.firstElementChild.textContent),
    active: active.firstElementChild.textContent,
    widths: [...new Set(tabs.map((t) => Math.round(t.getBoundingClientRect().width)))],
    scrollLeft: strip.scrollLeft,
    scrolls: strip.scrollWidth > strip.clientWidth,
    activeInView: a.left >= s.left - 0.5 && a.right <= s.right + 0.5,
  };`;

const tabSelector = (n) => `[data-testid="tab-strip"] > [data-testid^="tab-"]:nth-child(${n})`;

describe('tab bar', () => {
  let app;
  let window;
  let offset;
  const strip = () => app.executeScript(stripState);

  before(async () => {
    const dir = await mkdtemp(join(tmpdir(), 'penwick-tabs-'));
    const paths = names.map((name) => join(dir, name));
    for (const path of paths) await writeFile(path, `# ${path}\n`);
    await mkdir(shotsDir, { recursive: true });
    app = await launchApp({ files: paths });
    await app.waitFor(`document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]').length === ${COUNT}`);
    window = await app.xWindowId();
    offset = await viewportOffset(app, window);
  });
  after(async () => {
    await app?.close();
  });

  test('many tabs keep their width, the strip scrolls and the active tab is in view', async () => {
    await app.waitFor(`(() => { ${stripState} })().activeInView`);
    const state = await strip();
    assert.deepEqual(state.captions, names.map((name, i) => `${i + 1}. ${name}`));
    assert.deepEqual(state.widths, [210]);
    assert.equal(state.scrolls, true);
    assert.equal(state.active, `${COUNT}. ${names[COUNT - 1]}`);
    assert.ok(state.scrollLeft > 0, 'the strip did not scroll to the last tab');
    // "+" and the toggle stay at the right end of the bar.
    const edges = await app.executeScript(`
      const right = (el) => Math.round(el.getBoundingClientRect().right);
      const bar = document.querySelector('[data-testid="tab-bar"]');
      return [right(bar), right(document.querySelector('[data-testid="new-tab-btn"]')),
              right(document.querySelector('[title="All open tabs"]'))];`);
    assert.equal(edges[2], edges[0]);
    assert.equal(edges[1], edges[0] - 28);
  });

  test('Ctrl+2 on the keyboard activates the second tab and brings it into view', async () => {
    await pressKeys(window, 'ctrl+2');
    await app.waitFor(`(() => { ${stripState} })().active === '2. ${names[1]}'`);
    const state = await strip();
    assert.equal(state.activeInView, true);
    await pressKeys(window, 'ctrl+9');
    await app.waitFor(`(() => { ${stripState} })().active === '9. ${names[8]}'`);
    assert.equal((await strip()).activeInView, true);
  });

  test('a press that moves less than 5 px is a click: it activates the tab', async () => {
    await pressKeys(window, 'ctrl+1');
    await app.waitFor(`(() => { ${stripState} })().active === '1. ${names[0]}'`);
    const third = await centreOf(app, offset, tabSelector(3));
    await drag(window, third, { x: third.x + 3, y: third.y }, 3);
    await app.waitFor(`(() => { ${stripState} })().active === '3. ${names[2]}'`);
    assert.deepEqual((await strip()).captions.slice(0, 3), names.slice(0, 3).map((n, i) => `${i + 1}. ${n}`));
  });

  test('dragging the first tab onto the third with the pointer moves it there', async () => {
    const first = await centreOf(app, offset, tabSelector(1));
    const third = await centreOf(app, offset, tabSelector(3));
    await drag(window, first, third);
    const moved = [names[1], names[2], names[0]].map((n, i) => `${i + 1}. ${n}`);
    await app.waitFor(
      `JSON.stringify((() => { ${stripState} })().captions.slice(0, 3)) === ${JSON.stringify(JSON.stringify(moved))}`,
    );
    // The drag left no tab half-transparent or shifted behind.
    const styles = await app.executeScript(`
      return [...document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]')]
        .map((t) => t.style.opacity + '|' + (t.style.transform || 'none'));`);
    assert.deepEqual([...new Set(styles)], ['1|none']);
  });

  test('a middle click closes an inactive tab and keeps the active one', async () => {
    await pressKeys(window, 'ctrl+1');
    await app.waitFor(`(() => { ${stripState} })().active === '1. ${names[1]}'`);
    const second = await centreOf(app, offset, tabSelector(2));
    await clickAt(window, second, 2);
    await app.waitFor(`document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]').length === ${COUNT - 1}`);
    const state = await strip();
    assert.equal(state.active, `1. ${names[1]}`);
    assert.equal(state.captions[1], `2. ${names[0]}`);
  });

  test('screenshots of the bar with a dirty tab, light and dark', async () => {
    await pressKeys(window, 'ctrl+3');
    await app.waitFor(`(() => { ${stripState} })().active.startsWith('3. ')`);
    await app.session('POST', `/element/${await app.findElement('.cm-content')}/click`, {});
    await xdotool('windowfocus', '--sync', window);
    await xdotool('type', '--delay', 20, 'edit ');
    await app.waitFor(`(() => { ${stripState} })().active.startsWith('3. \u2022 ')`);
    await pressKeys(window, 'ctrl+1');
    await app.waitFor(`(() => { ${stripState} })().active.startsWith('1. ')`);
    // The pointer rests over the editor, so no tab shows its hover colours (the web view takes
    // the move after the X server has).
    await xdotool('mousemove', '--window', window, offset.x + 700, offset.y + 400);
    await app.waitFor(`!document.querySelector('[data-testid="tab-strip"] [data-testid^="tab-"]:hover') && ${pageAtRest}`);
    await painted(app);
    await app.screenshot(join(shotsDir, 'tabs-light.png'));
    // The active tab takes the editor's background and bottom border, so it joins the editor;
    // the others stay on the bar's colour, with separators only between two inactive tabs.
    const looks = await app.executeScript(`
      return [...document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]')].slice(0, 4)
        .map((t) => { const s = getComputedStyle(t);
          return [s.backgroundColor, s.borderBottomColor, s.borderBottomWidth, s.borderLeftWidth, s.fontSize]; });`);
    const white = 'rgb(255, 255, 255)';
    const mantle = 'rgb(230, 233, 239)';
    const clear = 'rgba(0, 0, 0, 0)';
    assert.deepEqual(looks, [
      [white, white, '2px', '0px', '12px'],
      [mantle, clear, '2px', '0px', '12px'],
      [mantle, clear, '2px', '1px', '12px'],
      [mantle, clear, '2px', '1px', '12px'],
    ]);
    await app.session('POST', `/element/${await app.findElement('[aria-label="Switch to dark theme"]')}/click`, {});
    await app.waitFor(`document.documentElement.dataset.theme === 'dark'`);
    await app.waitFor(`getComputedStyle(document.querySelector('[data-testid="tab-bar"]')).backgroundColor === 'rgb(24, 24, 37)'`);
    await app.waitFor(pageAtRest);
    await painted(app);
    await app.screenshot(join(shotsDir, 'tabs-dark.png'));
    // The list of all tabs, opened from its toggle.
    await clickAt(window, await centreOf(app, offset, '[title="All open tabs"]'));
    await app.waitFor(`!!document.querySelector('[data-testid="all-tabs-menu"]')`);
    const rows = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="all-tabs-menu"] [role="menuitem"]')].map((r) => r.textContent);`,
    );
    assert.equal(rows.length, COUNT - 1);
    assert.deepEqual(rows, [...rows].sort((a, b) => a.replace('\u2022', '').localeCompare(b.replace('\u2022', ''))));
    await app.waitFor(pageAtRest);
    await painted(app);
    await app.screenshot(join(shotsDir, 'tabs-list-dark.png'));
  });
});
