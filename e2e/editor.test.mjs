// The Markdown editor in the real app: typed text reaches the document and marks the tab dirty,
// Ctrl+B from the real keyboard wraps the selection (and stays the editor's, not the menu's), and
// a theme switch rebuilds the view with the cursor where it was.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import { menuEventsSoFar, recordMenuEvents, settledEditorTop, until } from './desktop.mjs';

const run = promisify(execFile);

// The editor's state, read from the mounted view (test-only access to the library's DOM link).
const editorState = `
  const content = document.querySelector('[data-testid="editor-container"] .cm-content');
  const view = content && content.cmTile && content.cmTile.root.view;
  if (!view) return null;
  const { from, to, head } = view.state.selection.main;
  return { text: view.state.doc.toString(), from, to, head, focused: view.hasFocus,
           background: getComputedStyle(view.dom).backgroundColor };`;

async function windowName(app) {
  const { stdout } = await run('xdotool', ['getwindowname', await app.xWindowId()]);
  return stdout.trim();
}

describe('editor', () => {
  let app;
  let notePath;
  const state = () => app.executeScript(editorState);

  // Real key presses through the window system, as a person types them.
  async function keys(...names) {
    const window = await app.xWindowId();
    await run('xdotool', ['windowfocus', '--sync', window]);
    await run('xdotool', ['key', '--clearmodifiers', '--delay', '30', ...names]);
  }

  before(async () => {
    const dir = await mkdtemp(join(tmpdir(), 'penwick-editor-'));
    notePath = join(dir, 'notes.md');
    await writeFile(notePath, '# Notes\n\nhello world\n');
    app = await launchApp({ files: [notePath] });
    await until(state, (s) => s?.text === '# Notes\n\nhello world\n', 'the file in the editor', 20000);
  });
  after(async () => {
    await app?.close();
  });

  test('typing goes into the document and marks the tab dirty', async () => {
    await until(() => windowName(app), (n) => n === 'notes.md — Penwick', 'the title of the file');
    await app.executeScript(`document.querySelector('.cm-content').focus();`);
    await keys('ctrl+End');
    await run('xdotool', ['type', '--delay', '30', 'typed']);
    const s = await until(state, (v) => v?.text.includes('typed'), 'the typed text');
    assert.equal(s.text, '# Notes\n\nhello world\ntyped');
    await until(() => windowName(app), (n) => n === 'notes.md• — Penwick', 'the dirty title');
  });

  test('Ctrl+B wraps the selection and leaves the files panel alone', async () => {
    await keys('ctrl+Home', 'shift+End');
    await until(state, (s) => s.from === 0 && s.to === 7, 'the first line selected');
    await recordMenuEvents(app);
    await keys('ctrl+b');
    const s = await until(state, (v) => v.text.startsWith('**'), 'the bold markers');
    assert.equal(s.text.split('\n')[0], '**# Notes**');
    assert.equal(s.head, 11);
    assert.deepEqual(await menuEventsSoFar(app, await app.xWindowId()), [], 'the menu also acted on Ctrl+B');
    const panel = await app.executeScript(`return !!document.querySelector('[data-testid="files-panel"]');`);
    assert.equal(panel, true, 'Ctrl+B in the editor must not toggle the files panel');
  });

  test('switching the theme keeps the cursor in the rebuilt view', async () => {
    await keys('ctrl+Home', 'Down', 'Down', 'End');
    const before = await until(state, (s) => s.head === 24, 'the cursor at the end of line 3');
    await app.executeScript(`document.querySelector('button[title="Switch to dark theme"]').click();`);
    const dark = await until(state, (s) => s?.background === 'rgb(40, 44, 52)', 'the dark editor');
    assert.equal(dark.text, before.text);
    assert.equal(dark.head, 24);
    assert.match(
      await app.executeScript(`return document.querySelector('[data-testid="status-bar"]').textContent;`),
      /Ln 3, Col 12/,
    );
    // The rebuilt view has no focus; once it has, typing lands at the kept cursor.
    await app.executeScript(`document.querySelector('.cm-content').focus();`);
    await keys('Z');
    const typed = await until(state, (s) => s.text.includes('Z'), 'the typed Z');
    assert.equal(typed.text.split('\n')[2], 'hello worldZ');
    await app.executeScript(`document.querySelector('button[title="Switch to light theme"]').click();`);
    await until(state, (s) => s?.background !== 'rgb(40, 44, 52)', 'the light editor');
  });

  test('the top line survives a rebuild of the view', async () => {
    await app.executeScript(`
      const view = document.querySelector('.cm-content').cmTile.root.view;
      const lines = Array.from({ length: 400 }, (_, i) => 'line ' + i).join('\\n');
      view.dispatch({ changes: { from: view.state.doc.length, insert: '\\n' + lines } });`);
    await app.executeScript(`
      const scroller = document.querySelector('.cm-scroller');
      scroller.scrollTop = 3000;`);
    const top = await settledEditorTop(app);
    assert.ok(top > 0, 'the view scrolled');
    await app.executeScript(`document.querySelector('button[title="Switch to dark theme"]').click();`);
    await until(state, (s) => s?.background === 'rgb(40, 44, 52)', 'the dark editor');
    assert.equal(await settledEditorTop(app), top);
  });
});

describe('a reload from disk', () => {
  let app;
  let path;
  const state = () => app.executeScript(editorState);
  const status = () => app.executeScript(`return document.querySelector('[data-testid="status-bar"]').textContent;`);

  before(async () => {
    const dir = await mkdtemp(join(tmpdir(), 'penwick-reload-'));
    path = join(dir, 'watched.md');
    await writeFile(path, 'first\nsecond\nthird line here\nfourth\n');
    app = await launchApp({ files: [path] });
    await until(state, (s) => s?.text.startsWith('first'), 'the file in the editor', 20000);
  });
  after(async () => {
    await app?.close();
  });

  // Each outside write reloads the clean tab; the caret keeps its line and column within the text.
  const writes = [
    ['a longer line 3', 'FIRST\nSECOND\nTHIRD LINE HERE, LONGER\nfourth\n', 'Ln 3, Col 8', 2, 7],
    ['a shorter line 3', 'one\ntwo\nthr\n', 'Ln 3, Col 4', 2, 3],
    ['two lines', 'only\nlast', 'Ln 2, Col 4', 1, 3],
  ];
  test('keeps the caret where it was, shows it in the status bar, and the next key lands there', async () => {
    const window = await app.xWindowId();
    await run('xdotool', ['windowfocus', '--sync', window]);
    await app.executeScript(`document.querySelector('.cm-content').focus();`);
    await run('xdotool', ['key', '--clearmodifiers', '--delay', '30', 'ctrl+Home', 'Down', 'Down', ...Array(7).fill('Right')]);
    await until(status, (s) => s.includes('Ln 3, Col 8'), 'the caret on line 3');
    for (const [name, text, shown, line, column] of writes) {
      await writeFile(path, text);
      const s = await until(state, (v) => v?.text === text, `the reload of ${name}`);
      const lines = text.split('\n');
      const at = lines.slice(0, line).reduce((n, l) => n + l.length + 1, 0) + column;
      assert.equal(s.head, at, name);
      await until(status, (v) => v.includes(shown), `the status bar at ${shown} after ${name}`);
    }
    await run('xdotool', ['key', '--clearmodifiers', 'Z']);
    const typed = await until(state, (v) => v.text.includes('Z'), 'the typed Z');
    assert.equal(typed.text, 'only\nlasZt');
  });
});
