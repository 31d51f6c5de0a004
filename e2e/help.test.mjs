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
  centreOf, clickAt, menuEventsSoFar, noteAtEach, notes, pressKeys, recordMenuEvents, viewportOffset, walkMenu,
} from './desktop.mjs';

const shotsDir = process.env.PENWICK_E2E_SHOTS ?? join(tmpdir(), 'penwick-e2e-shots');

const dialogTitle = `document.querySelector('[role="dialog"] h2')?.textContent ?? null`;
const noDialog = `!document.querySelector('[role="dialog"]')`;
const previewShown = `getComputedStyle(document.querySelector('[data-testid="preview-pane"]')).display !== 'none'`;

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
});
