// The one page holds every tab's unsaved text, so nothing a user clicks and nothing a script
// asks may leave or reload it: the web view's own context menu offers only editing items (none
// at all on a tab, the toolbar, the preview or a link), a middle click on a preview link follows
// nothing, and the shell refuses every navigation once the page is in.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import {
  centreOf, clickAt, editorText, noteAtEach, notes, pressKeys, until, viewportOffset, visibleWindows,
  walkMenu, xdotool,
} from './desktop.mjs';

const run = promisify(execFile);

const DOCUMENT = '# Kept\n\nSee [the other file](other.md) and [the web](https://example.org/x).\n';
const UNSAVED = ' And words typed since.';
const EDITED = DOCUMENT.trimEnd() + UNSAVED;
const CAPTION = '1. • kept.md';

// The same page as at the start: its marker is there and it never began to unload.
const SAME_PAGE = `window.__pageMarker === 'the page of this run' && !window.__leaving`;

const captions = `return [...document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]')]
  .map((t) => (t.hasAttribute('data-active') ? '*' : '') + t.firstElementChild.textContent);`;

// The process's menus shown now (a context menu, or one of the menu bar).
async function shownMenus(pid) {
  const menus = [];
  for (const id of await visibleWindows(pid)) {
    const { stdout } = await run('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']).catch(() => ({ stdout: '' }));
    if (stdout.includes('_NET_WM_WINDOW_TYPE_POPUP_MENU')) menus.push(id);
  }
  return menus;
}

describe('the page stays, whatever is clicked or asked', () => {
  let dir;
  let app;
  let pid;
  let window;
  let offset;
  let windowsAtStart;

  // Every tab as it was, the document's unsaved text in the editor, no window opened.
  async function assertKept(what, tabs = [`*${CAPTION}`]) {
    assert.equal(await app.executeScript(`return ${SAME_PAGE};`), true, `${what}: the page was left`);
    assert.deepEqual(await app.executeScript(captions), tabs, `${what}: the tabs`);
    if (tabs[0].startsWith('*')) assert.equal(await app.executeScript(editorText), EDITED, `${what}: the text`);
    assert.deepEqual(await visibleWindows(pid), windowsAtStart, `${what}: no window opened`);
  }

  // A right-click with the pointer at `css` shows no menu: a left click on the status bar after
  // it still reaches the page (a shown menu holds the pointer and takes that click).
  async function assertNoMenuAt(css, what, tabs) {
    await noteAtEach(app, 'mousedown', SAME_PAGE);
    await clickAt(window, await centreOf(app, offset, css), 3);
    await clickAt(window, await centreOf(app, offset, '[data-testid="status-bar"]'));
    assert.deepEqual(await notes(app, 2), [true, true], `${what}: both presses reached the same page`);
    assert.deepEqual(await shownMenus(pid), [], `${what}: a menu is shown`);
    await assertKept(what, tabs);
  }

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-page-stays-'));
    const path = join(dir, 'kept.md');
    await writeFile(path, DOCUMENT);
    app = await launchApp({ files: [path] });
    await app.waitFor(`document.querySelector('.cm-content')?.textContent.includes('[the other file]')`);
    pid = await app.appPid();
    window = await app.xWindowId();
    offset = await viewportOffset(app, window);
    await app.executeScript(`
      window.__pageMarker = 'the page of this run';
      window.addEventListener('beforeunload', () => { window.__leaving = true; });`);
    // Unsaved words at the end of the document, typed with real keys.
    await clickAt(window, await centreOf(app, offset, '.cm-content'));
    await pressKeys(window, 'ctrl+End', 'BackSpace');
    await xdotool('type', '--delay', 20, UNSAVED);
    await until(() => app.executeScript(editorText), (t) => t === EDITED, 'the unsaved words in the editor');
    windowsAtStart = await visibleWindows(pid);
    await assertKept('at the start');
  });

  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('a right-click on a tab does nothing, nor on the toolbar', async () => {
    await clickAt(window, await centreOf(app, offset, '[data-testid="new-tab-btn"]'));
    const both = [CAPTION, '*2. Untitled'];
    await until(() => app.executeScript(captions), (c) => JSON.stringify(c) === JSON.stringify(both), 'a second tab');
    await assertNoMenuAt('[data-testid="tab-strip"] > [data-testid^="tab-"]:first-child', 'an inactive tab', both);
    await clickAt(window, await centreOf(app, offset, '[data-testid="tab-strip"] > [data-testid^="tab-"]:first-child'));
    const back = [`*${CAPTION}`, '2. Untitled'];
    await until(() => app.executeScript(captions), (c) => JSON.stringify(c) === JSON.stringify(back), 'the document active');
    await assertNoMenuAt('[data-testid="tab-strip"] > [data-testid^="tab-"]:first-child', 'the active tab', back);
    await assertNoMenuAt('[data-testid="toolbar"]', 'the toolbar', back);
    await assertNoMenuAt('[data-testid="tab-bar"]', 'the tab bar beside the tabs', back);
  });

  test("the editor's menu holds editing items only: each of them, chosen, leaves the page and its text", async () => {
    const tabs = [`*${CAPTION}`, '2. Untitled'];
    const editorPoint = await centreOf(app, offset, '.cm-content');
    // Every item in turn (the menu wraps around, so more steps than items reach each of them);
    // a left click first leaves no selection for Cut or Delete to take.
    for (let steps = 1; steps <= 10; steps++) {
      await clickAt(window, editorPoint);
      await walkMenu(pid, window, () => clickAt(window, editorPoint, 3), ...Array(steps).fill('Down'), 'Return');
      // An item with a submenu (input methods) opens it instead: Escape closes what is left.
      while ((await shownMenus(pid)).length > 0) await pressKeys(window, 'Escape');
      await assertKept(`item ${steps} of the editor's menu`, tabs);
    }
  });

  test('in the preview, a right-click on the text or a link shows no menu, a middle click on a link follows nothing', async () => {
    const tabs = [`*${CAPTION}`, '2. Untitled'];
    await app.executeScript(`window.__PENWICK_IPC__.emit('menu-event', 'menu-toggle-preview');`);
    await app.waitFor(`document.querySelector('.preview-content a[href="other.md"]')?.getBoundingClientRect().width > 0`);
    await assertNoMenuAt('.preview-content h1', 'the preview', tabs);
    await assertNoMenuAt('.preview-content a[href="other.md"]', 'a relative link', tabs);
    await assertNoMenuAt('.preview-content a[href^="https:"]', 'a web link', tabs);

    await app.executeScript(`window.__middle = [];
      window.addEventListener('auxclick', (e) => { window.__middle.push(e.defaultPrevented); });`);
    for (const link of ['a[href="other.md"]', 'a[href^="https:"]']) {
      await noteAtEach(app, 'mousedown', SAME_PAGE);
      await clickAt(window, await centreOf(app, offset, `.preview-content ${link}`), 2);
      await clickAt(window, await centreOf(app, offset, '[data-testid="status-bar"]'));
      assert.deepEqual(await notes(app, 2), [true, true], `${link}: both presses reached the same page`);
      await assertKept(`a middle click on ${link}`, tabs);
    }
    // The page kept the web view from following either link.
    assert.deepEqual(await app.executeScript('return window.__middle;'), [true, true]);
    await app.executeScript(`window.__PENWICK_IPC__.emit('menu-event', 'menu-toggle-preview');`);
  });

  test('a script cannot reload the page, send it elsewhere or step back in history', async () => {
    const tabs = [`*${CAPTION}`, '2. Untitled'];
    const kept = join(dir, 'kept.md');
    const cases = [
      ['location.reload()', 'penwick://app/index.html'],
      ['history.go(0)', 'penwick://app/index.html'],
      ["location.href = 'other.md'", 'penwick://app/other.md'],
      ["location.assign('index.html?again')", 'penwick://app/index.html?again'],
      ["location.replace('about:blank')", 'about:blank'],
      ["location.href = 'about:srcdoc'", 'about:srcdoc'],
      ["window.location = 'https://example.org/'", 'https://example.org/'],
    ];
    for (const [script, address] of cases) {
      const refusal = `penwick: refused a navigation to ${address}\n`;
      const before = app.output.split(refusal).length;
      await app.executeScript(`setTimeout(() => { ${script}; });`);
      await until(async () => app.output.split(refusal).length, (n) => n > before, `the shell to refuse ${script}`);
      // A round trip through the shell after its refusal: the page is still the same one.
      assert.equal((await app.invoke('read_file', { path: kept })).value, DOCUMENT);
      await assertKept(script, tabs);
    }
    // No navigation ever made an entry in the history, so a step back has nowhere to go.
    assert.equal(await app.executeScript('return history.length;'), 1);
    await app.executeScript('history.back();');
    assert.equal((await app.invoke('read_file', { path: kept })).ok, true);
    await assertKept('history.back()', tabs);
  });
});
