// The order of keys in the real editor: the page gets every key first, and a menu accelerator
// acts only on a key the page left unhandled. Keys are typed through the X server (xdotool), as
// a user's would be.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchApp } from './harness.mjs';
import { editorText, menuEventsSoFar, pressKeys, recordMenuEvents, until, xdotool } from './desktop.mjs';

describe('keys in the editor and outside it', () => {
  let app;
  let window;

  const text = () => app.executeScript(editorText);
  const filesPanelShown = () =>
    app.executeScript(`const p = document.querySelector('[data-testid="files-panel"]');
      return !!p && p.getBoundingClientRect().width > 0;`);
  const selectedText = () =>
    app.executeScript(`const view = document.querySelector('.cm-content').cmTile.root.view;
      const { from, to } = view.state.selection.main;
      return view.state.sliceDoc(from, to);`);

  before(async () => {
    app = await launchApp();
    window = await app.xWindowId();
    await app.waitFor(`!!document.querySelector('.cm-content')`);
    await recordMenuEvents(app);
  });
  after(async () => {
    await app?.close();
  });

  test('in the editor Ctrl+B bolds and Ctrl+Z undoes once; the menu does not act as well', async () => {
    const panelBefore = await filesPanelShown();
    await app.session('POST', `/element/${await app.findElement('.cm-content')}/click`, {});
    await xdotool('windowfocus', '--sync', window);
    await xdotool('type', '--delay', 30, 'word');
    await until(text, (t) => t === 'word', 'the typed word');
    await recordMenuEvents(app);
    await pressKeys(window, 'ctrl+a');
    await until(selectedText, (s) => s === 'word', 'the word selected');
    await pressKeys(window, 'ctrl+b');
    await until(text, (t) => t === '**word**', 'the bold markers');
    assert.deepEqual(await menuEventsSoFar(app, window), [], 'the menu also acted on Ctrl+B');
    assert.equal(await filesPanelShown(), panelBefore, 'Ctrl+B also toggled the files panel');
    await pressKeys(window, 'ctrl+z');
    await until(text, (t) => t !== '**word**', 'the undo');
    assert.deepEqual(await menuEventsSoFar(app, window), [], 'the menu also acted on Ctrl+Z');
    assert.equal(await text(), 'word', 'Ctrl+Z undid more or less than once');
  });

  test('outside the editor Ctrl+B toggles the files panel through the menu', async () => {
    const before = await filesPanelShown();
    await app.executeScript('document.activeElement.blur();');
    await recordMenuEvents(app);
    for (const shown of [!before, before]) {
      await pressKeys(window, 'ctrl+b');
      await until(filesPanelShown, (s) => s === shown, `the files panel ${shown ? 'shown' : 'hidden'}`);
      assert.deepEqual(await menuEventsSoFar(app, window), ['menu-toggle-files-panel']);
      assert.equal(await filesPanelShown(), shown, 'one Ctrl+B toggled the panel more than once');
    }
  });
});
