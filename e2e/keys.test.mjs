// The order of keys in the real editor: the page gets every key first, and a menu accelerator
// acts only on a key the page left unhandled. Keys are typed through the X server (xdotool), as
// a user's would be.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';

const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe('keys in the editor and outside it', () => {
  let app;
  let window;

  const press = async (...keys) => {
    await run('xdotool', ['windowfocus', '--sync', window]);
    for (const key of keys) {
      await run('xdotool', ['key', '--clearmodifiers', key]);
      await sleep(150);
    }
  };
  const editorText = () =>
    app.executeScript(`return [...document.querySelectorAll('.cm-content .cm-line')]
      .map((line) => line.textContent).join('\\n');`);
  const filesPanelShown = () =>
    app.executeScript(`const p = document.querySelector('[data-testid="files-panel"]');
      return !!p && p.getBoundingClientRect().width > 0;`);

  before(async () => {
    app = await launchApp();
    window = await app.xWindowId();
    await app.waitFor(`!!document.querySelector('.cm-content')`);
  });
  after(async () => {
    await app?.close();
  });

  test('in the editor Ctrl+B bolds and Ctrl+Z undoes once; the menu does not act as well', async () => {
    const panelBefore = await filesPanelShown();
    await app.session('POST', `/element/${await app.findElement('.cm-content')}/click`, {});
    await run('xdotool', ['windowfocus', '--sync', window]);
    await run('xdotool', ['type', '--delay', 30, 'word']);
    await app.waitFor(`document.querySelector('.cm-content').textContent.includes('word')`);
    await press('ctrl+a', 'ctrl+b');
    await sleep(300);
    assert.equal(await editorText(), '**word**');
    assert.equal(await filesPanelShown(), panelBefore, 'Ctrl+B also toggled the files panel');
    await press('ctrl+z');
    await sleep(300);
    assert.equal(await editorText(), 'word', 'Ctrl+Z undid more or less than once');
  });

  test('outside the editor Ctrl+B toggles the files panel through the menu', async () => {
    const before = await filesPanelShown();
    await app.executeScript('document.activeElement.blur();');
    await press('ctrl+b');
    await sleep(500);
    assert.equal(await filesPanelShown(), !before);
    await press('ctrl+b');
    await sleep(500);
    assert.equal(await filesPanelShown(), before);
  });
});
