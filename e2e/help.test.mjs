// The Help dialogs and the page's shortcuts in the real app: both dialogs opened from the real
// menu bar and by their key, closed by Escape, the backdrop and the close button; Escape leaves
// the preview.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import {
  centreOf, clickAt, editorText, menuEventsSoFar, noteAtEach, notes, pressKeys, recordMenuEvents, until,
  viewportOffset, walkMenu, xdotool,
} from './desktop.mjs';

const shotsDir = process.env.PENWICK_E2E_SHOTS ?? join(tmpdir(), 'penwick-e2e-shots');

const dialogTitle = `document.querySelector('[role="dialog"] h2')?.textContent ?? null`;
const noDialog = `!document.querySelector('[role="dialog"]')`;
const previewShown = `getComputedStyle(document.querySelector('[data-testid="preview-pane"]')).display !== 'none'`;
const panelFocused = `document.activeElement === document.querySelector('[role="dialog"]')`;
const findFieldFocused = `document.activeElement?.name === 'search'`;
const editorFocused = `document.activeElement === document.querySelector('.cm-content')`;
const tabCount = `document.querySelectorAll('[data-testid="tab-bar"] [data-testid^="tab-"]:not([data-testid="tab-bar"])').length`;

// F10 opens the first menu (File); Right walks to Help, the fifth; each Down highlights the next
// item (the separator is skipped).
const HELP_MENU = ['F10', 'Right', 'Right', 'Right', 'Right'];

describe('Help dialogs and shortcuts', () => {
  let app;
  let pid;
  let window;
  let offset;
  const helpItem = (...keys) => walkMenu(pid, window, ...HELP_MENU, ...keys);

  before(async () => {
    await mkdir(shotsDir, { recursive: true });
    app = await launchApp();
    await app.waitFor(`!!document.querySelector('[data-testid="tab-bar"]')`);
    pid = await app.appPid();
    window = await app.xWindowId();
    offset = await viewportOffset(app, window);
  });
  after(async () => {
    await app?.close();
  });

  test('Help, "Keyboard Shortcuts" lists the nineteen shortcuts; Escape closes it', async () => {
    await helpItem('Down', 'Return');
    await app.waitFor(`${dialogTitle} === 'Keyboard Shortcuts'`);
    const rows = await app.executeScript(
      `return [...document.querySelectorAll('[role="dialog"] tr')].map((r) => [...r.cells].map((c) => c.textContent));`,
    );
    assert.equal(rows.length, 19);
    assert.deepEqual(rows[0], ['New file', 'Ctrl+N']);
    assert.deepEqual(rows[4], ['Save All', 'Ctrl+Alt+S']);
    assert.deepEqual(rows[17], ['Switch to tab N', 'Ctrl+1\u20139']);
    await app.screenshot(join(shotsDir, 'help-shortcuts.png'));
    await pressKeys(window, 'Escape');
    await app.waitFor(noDialog);
  });

  test('Help, "About Penwick" shows the icon from the executable and the version; the backdrop closes it', async () => {
    await helpItem('Down', 'Down', 'Return');
    await app.waitFor(`${dialogTitle} === 'About Penwick'`);
    await app.waitFor(`(() => { const i = document.querySelector('img[alt="Penwick icon"]');
      return i && i.complete && i.naturalWidth === 128; })()`);
    const texts = await app.executeScript(`return document.querySelector('[role="dialog"]').innerText;`);
    assert.match(texts, /Penwick - The Markdown Editor/);
    assert.match(texts, /Version 1\.0\.0/);
    await app.screenshot(join(shotsDir, 'help-about.png'));
    // A click in the panel keeps it (as the next click finds it); a click on the backdrop next to
    // it closes it.
    await noteAtEach(app, 'mousedown', `${dialogTitle} === 'About Penwick'`);
    await clickAt(window, await centreOf(app, offset, '[role="dialog"] p'));
    await clickAt(window, { x: offset.x + 20, y: offset.y + 200 });
    await app.waitFor(noDialog);
    assert.deepEqual(await notes(app, 2), [true, true], 'the click in the panel closed it');
  });

  test('Ctrl+? opens the shortcut list once; its close button closes it', async () => {
    await recordMenuEvents(app);
    await pressKeys(window, 'ctrl+question');
    await app.waitFor(`${dialogTitle} === 'Keyboard Shortcuts'`);
    assert.deepEqual(await menuEventsSoFar(app, window), [], 'the menu also acted on Ctrl+?');
    assert.equal(await app.executeScript(`return document.querySelectorAll('[role="dialog"]').length;`), 1);
    await clickAt(window, await centreOf(app, offset, '[role="dialog"] [aria-label="Close"]'));
    await app.waitFor(noDialog);
  });

  test('Escape leaves the preview; in the editor it changes nothing', async () => {
    await pressKeys(window, 'ctrl+shift+p');
    await app.waitFor(previewShown);
    await pressKeys(window, 'Escape');
    await app.waitFor(`!(${previewShown})`);
    // The key after the second Escape finds what that Escape did.
    await noteAtEach(app, 'keydown', previewShown);
    await pressKeys(window, 'Escape', 'shift');
    assert.deepEqual(await notes(app, 2), [false, false], 'Escape in the editor changed the view');
  });

  test('Escape in the preview with the shortcut list open closes both', async () => {
    await pressKeys(window, 'ctrl+shift+p');
    await app.waitFor(previewShown);
    await pressKeys(window, 'ctrl+question');
    await app.waitFor(`${dialogTitle} === 'Keyboard Shortcuts'`);
    await pressKeys(window, 'Escape');
    await app.waitFor(`${noDialog} && !(${previewShown})`);
  });

  describe('a shown dialog holds the keyboard', () => {
    const text = () => app.executeScript(editorText);
    const fieldValue = () => app.executeScript('return document.activeElement.value;');
    const type = async (letters) => {
      await xdotool('windowfocus', '--sync', window);
      await xdotool('type', '--delay', 40, letters);
    };
    const clickInEditor = async () => clickAt(window, await centreOf(app, offset, '.cm-content'));
    const openers = [
      ['Ctrl+?', () => pressKeys(window, 'ctrl+question')],
      ['Help > About', () => helpItem('Down', 'Down', 'Return')],
    ];

    before(async () => {
      await app.session('POST', `/element/${await app.findElement('.cm-content')}/click`, {});
      await type('word');
      await until(text, (t) => t === 'word', 'the typed word');
    });

    for (const [name, open] of openers) {
      test(`${name} with the editor focused: typed keys miss the document; Escape gives the caret back`, async () => {
        await clickInEditor();
        await pressKeys(window, 'ctrl+End');
        await app.waitFor(editorFocused);
        await open();
        await app.waitFor(`(${dialogTitle}) !== null`);
        await noteAtEach(app, 'keydown', panelFocused);
        await type('qq');
        await pressKeys(window, 'BackSpace', 'Delete', 'Escape');
        await app.waitFor(noDialog);
        assert.equal(await text(), 'word', 'a key behind the dialog changed the document');
        assert.deepEqual(await notes(app, 5), Array(5).fill(true), 'the dialog did not have the focus');
        await app.waitFor(editorFocused);
        await type('s');
        await until(text, (t) => t === 'words', 'the letter typed at the caret');
        await pressKeys(window, 'BackSpace');
        await until(text, (t) => t === 'word', 'the letter taken back');
      });

      test(`${name} with the find field focused: typed keys miss the field; Escape gives the field back`, async () => {
        await clickInEditor();
        await pressKeys(window, 'ctrl+f');
        await app.waitFor(findFieldFocused);
        await type('wo');
        await until(fieldValue, (v) => v === 'wo', 'the typed search');
        await open();
        await app.waitFor(`(${dialogTitle}) !== null`);
        await noteAtEach(app, 'keydown', panelFocused);
        await type('qq');
        await pressKeys(window, 'BackSpace', 'Escape');
        await app.waitFor(noDialog);
        assert.equal(await app.executeScript(`return document.querySelector('.cm-search input[name="search"]')?.value ?? null;`), 'wo',
          'a key behind the dialog changed the find field');
        assert.deepEqual(await notes(app, 4), Array(4).fill(true), 'the dialog did not have the focus');
        await app.waitFor(findFieldFocused);
        await type('r');
        await until(fieldValue, (v) => v === 'wor', 'the letter typed into the field');
        await pressKeys(window, 'ctrl+a', 'BackSpace', 'Escape');
        await app.waitFor(`!document.querySelector('.cm-search')`);
        assert.equal(await text(), 'word');
      });
    }

    test('Tab stays in the dialog, and Ctrl+N still adds a tab behind it', async () => {
      await clickInEditor();
      await pressKeys(window, 'ctrl+question');
      await app.waitFor(panelFocused);
      await noteAtEach(app, 'keydown', `!!document.activeElement?.closest('[role="dialog"]')`);
      await pressKeys(window, 'Tab', 'Tab', 'shift+Tab', 'shift+Tab', 'shift');
      // Seven key presses: each Shift is one of its own.
      assert.deepEqual(await notes(app, 7), Array(7).fill(true), 'Tab took the focus out of the dialog');
      const tabs = await app.executeScript(`return ${tabCount};`);
      await pressKeys(window, 'ctrl+n');
      await app.waitFor(`${tabCount} === ${tabs + 1}`);
      await pressKeys(window, 'Escape');
      await app.waitFor(noDialog);
      assert.equal(await text(), '', 'the new tab is not the one shown');
    });
  });
});
