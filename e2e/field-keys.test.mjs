// Keys typed into the page's own text fields act on the field: Undo and Redo, from the keys or
// from the Edit menu, undo the field's typing and leave the document behind it alone, and Ctrl+B
// does not toggle the files panel. Keys go through the X server (xdotool), as a user's would.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchApp } from './harness.mjs';
import { editorText, menuEventsSoFar, pressKeys, recordMenuEvents, until, walkMenu, xdotool } from './desktop.mjs';

describe('keys in the page’s text fields', () => {
  let app;
  let pid;
  let window;

  const text = () => app.executeScript(editorText);
  const fieldValue = () => app.executeScript('return document.activeElement.value;');
  const filesPanelShown = () =>
    app.executeScript(`const p = document.querySelector('[data-testid="files-panel"]');
      return !!p && p.getBoundingClientRect().width > 0;`);
  const type = async (letters) => {
    await xdotool('windowfocus', '--sync', window);
    await xdotool('type', '--delay', 30, letters);
  };
  // F10 opens File, Right moves to Edit, whose first two items are Undo and Redo.
  const editItem = (downs) => walkMenu(pid, window, 'F10', 'Right', ...Array(downs).fill('Down'), 'Return');

  /** Undo and Redo through the keys and the Edit menu, with `typed` just typed into the field. */
  async function undoAndRedoInField(before, typed) {
    const after = before + typed;
    await recordMenuEvents(app);
    await pressKeys(window, 'ctrl+z');
    assert.deepEqual(await menuEventsSoFar(app, window), [], 'Ctrl+Z in the field reached the menu');
    assert.equal(await text(), 'word', 'Ctrl+Z in the field changed the document');
    await until(fieldValue, (v) => v === before, 'the field’s typing undone by Ctrl+Z');
    await recordMenuEvents(app);
    await pressKeys(window, 'ctrl+shift+z');
    await until(fieldValue, (v) => v === after, 'the field’s typing redone by Ctrl+Shift+Z');
    assert.deepEqual(await menuEventsSoFar(app, window), [], 'Ctrl+Shift+Z in the field reached the menu');
    assert.equal(await text(), 'word', 'Ctrl+Shift+Z in the field changed the document');
    await editItem(1);
    await until(fieldValue, (v) => v === before, 'the field’s typing undone by Edit > Undo');
    await editItem(2);
    await until(fieldValue, (v) => v === after, 'the field’s typing redone by Edit > Redo');
    assert.equal(await text(), 'word', 'the Edit menu changed the document');
  }

  before(async () => {
    app = await launchApp();
    pid = await app.appPid();
    window = await app.xWindowId();
    await app.waitFor(`!!document.querySelector('.cm-content')`);
    await app.session('POST', `/element/${await app.findElement('.cm-content')}/click`, {});
    await type('word');
    await until(text, (t) => t === 'word', 'the typed word');
  });
  after(async () => {
    await app?.close();
  });

  test('in the find field Ctrl+Z and Edit > Undo undo the field, not the document', async () => {
    await pressKeys(window, 'ctrl+f');
    await app.waitFor(`document.activeElement && document.activeElement.name === 'search'`);
    await type('abc');
    await until(fieldValue, (v) => v === 'abc', 'the typed search');
    await undoAndRedoInField('', 'abc');
    await pressKeys(window, 'Escape');
    await app.waitFor(`!document.querySelector('.cm-search')`);
  });

  test('in the insert dialog’s address field Ctrl+B keeps the files panel, and Undo undoes the field', async () => {
    const panelBefore = await filesPanelShown();
    await app.session('POST', `/element/${await app.findElement('[data-testid="toolbar"] button[title^="Insert Link"]')}/click`, {});
    await app.waitFor(`document.activeElement === document.querySelector('.fixed input')`);
    const start = await fieldValue();
    await pressKeys(window, 'End');
    await type('example.org');
    await until(fieldValue, (v) => v === `${start}example.org`, 'the typed address');
    await recordMenuEvents(app);
    await pressKeys(window, 'ctrl+b');
    assert.deepEqual(await menuEventsSoFar(app, window), [], 'Ctrl+B in the field reached the menu');
    assert.equal(await filesPanelShown(), panelBefore, 'Ctrl+B in the field toggled the files panel');
    assert.equal(await fieldValue(), `${start}example.org`);
    await undoAndRedoInField(start, 'example.org');
    await pressKeys(window, 'Escape');
    await app.waitFor(`!document.querySelector('.fixed input')`);
    assert.equal(await text(), 'word');
  });
});
