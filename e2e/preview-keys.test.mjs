// What the user cannot see, no key changes. In the preview, typed text, Space, Backspace, Delete,
// Enter, Tab, pastes and drops leave every document as it was, whichever way the preview came;
// back in the editor, typing goes where the caret was. Once the focus has left every field (a
// click on the status bar), keys change nothing.
// Keys and pointer go through the X server (xdotool); the document is checked on disk.
import { after, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import {
  centreOf, clickAt, editorText, noteAtEach, notes, pressKeys, until, viewportOffset, waitUntil, walkMenu, xdotool,
} from './desktop.mjs';

const TEXT = 'First line.\n\nThe words vanish.\n';
const previewShown = `getComputedStyle(document.querySelector('[data-testid="preview-pane"]')).display !== 'none'`;
const editorShown = `getComputedStyle(document.querySelector('[data-testid="editor-pane"]')).display !== 'none'`;
const PREVIEW_BUTTON = '[data-testid="toolbar"] button[aria-label^="Preview mode"]';
const EDITOR_BUTTON = '[data-testid="toolbar"] button[aria-label^="Editor mode"]';
// Every key that edits text at a caret, typed where no caret is drawn.
const EDITING_KEYS = ['x', 'y', 'space', 'BackSpace', 'BackSpace', 'Delete', 'Return', 'Tab'];

describe('keys where no caret is drawn', () => {
  let app;
  let pid;
  let window;
  let offset;
  const dir = join(tmpdir(), `penwick-preview-keys-${process.pid}`);
  const path = join(dir, 'notes.md');

  const text = () => app.executeScript(editorText);
  const saved = () => app.executeScript(`return document.querySelector('[data-testid="status-bar"]').textContent.includes('Saved');`);
  const type = async (letters) => {
    await xdotool('windowfocus', '--sync', window);
    await xdotool('type', '--delay', 40, letters);
  };

  /** The window point of the middle of the first `length` characters of the element `css`. */
  async function textPoint(target, targetOffset, css, length) {
    const [x, y] = await target.executeScript(`
      const walker = document.createTreeWalker(document.querySelector(arguments[0]), NodeFilter.SHOW_TEXT);
      const node = walker.nextNode();
      const range = document.createRange();
      range.setStart(node, 0);
      range.setEnd(node, arguments[1]);
      const r = range.getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];`, [css, length]);
    return { x: Math.round(x + targetOffset.x), y: Math.round(y + targetOffset.y) };
  }

  /** A click of `button` just past the end of the line holding `words`, as a user puts the caret there. */
  async function clickAfter(words, button = 1) {
    const [x, y] = await app.executeScript(`
      const line = [...document.querySelectorAll('.cm-line')].find((l) => l.textContent.includes(arguments[0]));
      const range = document.createRange();
      range.selectNodeContents(line);
      const r = range.getBoundingClientRect();
      return [r.right + 4, r.top + r.height / 2];`, [words]);
    await clickAt(window, { x: Math.round(x + offset.x), y: Math.round(y + offset.y) }, button);
  }

  /** The text as Ctrl+S wrote it to disk, once it is there. */
  async function savedText(expected) {
    await pressKeys(window, 'ctrl+s');
    return until(() => readFile(path, 'utf8'), (t) => t === expected, `the file on disk to read ${JSON.stringify(expected)}`);
  }

  before(async () => {
    await mkdir(dir, { recursive: true });
    await writeFile(path, TEXT);
    app = await launchApp({ files: [path] });
    pid = await app.appPid();
    window = await app.xWindowId();
    await app.waitFor(`document.querySelector('.cm-content')?.textContent.includes('vanish')`);
    offset = await viewportOffset(app, window);
  });
  beforeEach(async () => {
    await writeFile(path, TEXT);
    await until(text, (t) => t === TEXT, 'the document as on disk');
    await waitUntil(saved, 'the tab clean');
  });
  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  const entries = [
    ['Ctrl+Shift+P', () => pressKeys(window, 'ctrl+shift+p'), () => pressKeys(window, 'ctrl+shift+p')],
    ['the toolbar’s Preview button', async () => clickAt(window, await centreOf(app, offset, PREVIEW_BUTTON)),
      async () => clickAt(window, await centreOf(app, offset, EDITOR_BUTTON))],
  ];
  for (const [name, enter, leave] of entries) {
    test(`in the preview entered by ${name}, letters, Space, Backspace, Delete, Enter and Tab change nothing`, async () => {
      await clickAfter('vanish');
      await enter();
      await app.waitFor(previewShown);
      await pressKeys(window, ...EDITING_KEYS);
      await leave();
      await app.waitFor(editorShown);
      assert.equal(await text(), TEXT, 'a key in the preview changed the document');
      assert.equal(await saved(), true, 'a key in the preview marked the tab changed');
      await type('!');
      await until(text, (t) => t === 'First line.\n\nThe words vanish.!\n', 'the typed mark at the caret');
      await savedText('First line.\n\nThe words vanish.!\n');
    });
  }

  test('in the preview, Edit > Undo and Redo act on the document', async () => {
    await clickAfter('vanish');
    await type('!');
    await until(text, (t) => t === 'First line.\n\nThe words vanish.!\n', 'the typed mark');
    await pressKeys(window, 'ctrl+shift+p');
    await app.waitFor(previewShown);
    await walkMenu(pid, window, 'F10', 'Right', 'Down', 'Return');
    await until(text, (t) => t === TEXT, 'the mark undone');
    await walkMenu(pid, window, 'F10', 'Right', 'Down', 'Down', 'Return');
    await until(text, (t) => t === 'First line.\n\nThe words vanish.!\n', 'the mark redone');
    await pressKeys(window, 'Escape');
    await app.waitFor(editorShown);
    await savedText('First line.\n\nThe words vanish.!\n');
  });

  test('in the preview, Ctrl+V and Edit > Paste paste nothing', async () => {
    // "First" is on the clipboard, and the caret after "vanish.".
    const first = await textPoint(app, offset, '.cm-line', 'First'.length);
    await xdotool('mousemove', '--window', window, first.x, first.y);
    await xdotool('click', '--repeat', 2, '--delay', 60, 1);
    await until(() => app.executeScript('return getSelection().toString();'), (s) => s === 'First', 'the word selected');
    await pressKeys(window, 'ctrl+c');
    await clickAfter('vanish');
    await pressKeys(window, 'ctrl+shift+p');
    await app.waitFor(previewShown);
    await pressKeys(window, 'ctrl+v');
    await walkMenu(pid, window, 'F10', 'Right', 'Down', 'Down', 'Down', 'Down', 'Down', 'Return');
    await pressKeys(window, 'Escape');
    await app.waitFor(editorShown);
    assert.equal(await text(), TEXT, 'a paste in the preview changed the document');
    assert.equal(await saved(), true);
    // The clipboard held the word all along: in the editor it lands at the caret.
    await pressKeys(window, 'ctrl+v');
    await until(text, (t) => t === 'First line.\n\nThe words vanish.First\n', 'the word pasted at the caret');
    await savedText('First line.\n\nThe words vanish.First\n');
  });

  test('a drop and a middle-button paste from another program on the preview change nothing, nor do keys typed after it with no field focused', async () => {
    const source = await launchApp();
    try {
      const sourceWindow = await source.xWindowId();
      await source.waitFor(`!!document.querySelector('.cm-content')`);
      await source.session('POST', `/element/${await source.findElement('.cm-content')}/click`, {});
      await xdotool('windowfocus', '--sync', sourceWindow);
      await xdotool('type', '--delay', 40, 'dropped');
      await until(() => source.executeScript(editorText), (t) => t === 'dropped', 'the source text');
      // The source stands to the right, over the part of the window the test does not use.
      await xdotool('windowmove', window, 0, 0);
      await xdotool('windowmove', sourceWindow, 1000, 0);
      const sourceOffset = await viewportOffset(source, sourceWindow);

      await clickAfter('vanish');
      await pressKeys(window, 'ctrl+shift+p');
      await app.waitFor(previewShown);
      await app.executeScript(`window.__dragsOver = 0;
        document.addEventListener('dragover', () => window.__dragsOver++, true);`);
      await source.executeScript(`window.__dragEnded = false;
        document.addEventListener('dragend', () => (window.__dragEnded = true), true);`);
      // Selected there by the pointer and copied: the middle button pastes it (here a selection
      // alone in another program is not pasted).
      const left = await textPoint(source, sourceOffset, '.cm-line', 2);
      await xdotool('windowfocus', '--sync', sourceWindow);
      await xdotool('mousemove', '--window', sourceWindow, left.x, left.y);
      await xdotool('click', '--repeat', 2, '--delay', 60, 1);
      await until(() => source.executeScript('return getSelection().toString();'), (t) => t === 'dropped', 'the word selected');
      await pressKeys(sourceWindow, 'ctrl+c');

      // A key after the click finds what the click did. On the paper's margin: a press on its
      // text would move the selection there.
      await noteAtEach(app, 'keydown', `(() => { ${editorText} })() === ${JSON.stringify(TEXT)}`);
      const paper = await app.executeScript(`const r = document.querySelector('.preview-paper').getBoundingClientRect();
        return { x: r.x + 12, y: r.y + 12 };`);
      await clickAt(window, { x: Math.round(paper.x + offset.x), y: Math.round(paper.y + offset.y) }, 2);
      await pressKeys(window, 'shift');
      assert.deepEqual(await notes(app, 1), [true], 'the middle button pasted into the document');

      // The drag starts inside the selection, away from the double click (no third click).
      const word = await textPoint(source, sourceOffset, '.cm-line', 'dropped'.length);
      const from = { x: 1000 + word.x + 12, y: word.y };
      const to = await centreOf(app, offset, '.preview-content p');
      await xdotool('mousemove', from.x, from.y);
      await xdotool('mousedown', 1);
      for (let i = 1; i <= 30; i++) {
        await xdotool('mousemove', Math.round(from.x + ((to.x - from.x) * i) / 30), Math.round(from.y + ((to.y - from.y) * i) / 30));
        await new Promise((r) => setTimeout(r, 30)); // a hand moves over time; GTK reads each move
      }
      await app.waitFor('window.__dragsOver > 0');
      await xdotool('mouseup', 1);
      await source.waitFor('window.__dragEnded');
      assert.equal(await text(), TEXT, 'the drop on the preview changed the document');

      await pressKeys(window, 'Escape');
      await app.waitFor(editorShown);
      await clickAt(window, await centreOf(app, offset, '[data-testid="status-bar"] span'));
      await app.waitFor(`document.activeElement === document.body`);
      await pressKeys(window, 'x', 'y', 'z', 'BackSpace', 'Return', 'ctrl+shift+p');
      await app.waitFor(previewShown);
      assert.equal(await text(), TEXT, 'keys with no field focused changed the document');
      assert.equal(await saved(), true, 'keys with no field focused marked the tab changed');
      await pressKeys(window, 'ctrl+shift+p');
      await app.waitFor(editorShown);
    } finally {
      await source.close();
    }
  });
});
