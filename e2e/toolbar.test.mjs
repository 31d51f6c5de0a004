// The toolbar in the real app, clicked with the real mouse through the X server: Bold wraps the
// selected word, Undo keeps the editor's focus, the insert dialog inserts an image and a link over
// the selection the editor kept, and the disabled and pressed states are drawn in both themes.
// Screenshots of the toolbar go to $PENWICK_E2E_SHOTS (default: a folder in the temp directory).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import { noteAtEach, notes, painted, until } from './desktop.mjs';

const run = promisify(execFile);
const shots = process.env.PENWICK_E2E_SHOTS ?? join(tmpdir(), 'penwick-toolbar-shots');

// The editor's state, read from the mounted view (test-only access to the library's DOM link).
const editorState = `
  const content = document.querySelector('[data-testid="editor-container"] .cm-content');
  const view = content && content.cmTile && content.cmTile.root.view;
  if (!view) return null;
  const { from, to } = view.state.selection.main;
  return { text: view.state.doc.toString(), from, to, focused: view.hasFocus,
           active: document.activeElement && document.activeElement.tagName };`;

describe('toolbar', () => {
  let app;
  let window;
  let dir;
  let notePath;
  const state = () => app.executeScript(editorState);

  const keys = async (...names) => {
    await run('xdotool', ['windowfocus', '--sync', window]);
    await run('xdotool', ['key', '--clearmodifiers', '--delay', '30', ...names]);
  };
  const type = async (text) => {
    await run('xdotool', ['windowfocus', '--sync', window]);
    await run('xdotool', ['type', '--delay', '30', text]);
  };

  // The page's top left inside the X window: the web view sits below the menu bar, full width.
  async function pageOrigin() {
    const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', window]);
    const height = Number(/HEIGHT=(\d+)/.exec(stdout)[1]);
    const inner = await app.executeScript('return window.innerHeight;');
    return { x: 0, y: height - inner };
  }

  /** A press of the left button in the middle of the element, as a user's mouse makes it. */
  async function click(selector) {
    const box = await app.executeScript(
      `const r = document.querySelector(arguments[0]).getBoundingClientRect();
       return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
      [selector],
    );
    const origin = await pageOrigin();
    const x = String(Math.round(origin.x + box.x));
    const y = String(Math.round(origin.y + box.y));
    await run('xdotool', ['mousemove', '--window', window, '--sync', x, y, 'click', '1']);
  }
  const button = (title) => `[data-testid="toolbar"] button[title="${title}"]`;

  // The style of a toolbar button as the web view draws it.
  const look = (title) =>
    app.executeScript(
      `const b = document.querySelector(arguments[0]);
       const s = getComputedStyle(b);
       return { disabled: b.disabled, pressed: b.getAttribute('aria-pressed'),
                opacity: s.opacity, background: s.backgroundColor, colour: s.color };`,
      [button(title)],
    );

  // The pointer off the toolbar, so that no button shows its hover colours.
  async function pointerAway() {
    const origin = await pageOrigin();
    await run('xdotool', ['mousemove', '--window', window, '--sync', '640', String(origin.y + 400)]);
    // The web view takes the move in its own process, after the X server has.
    await app.waitFor(`!document.querySelector('[data-testid="toolbar"] button:hover')`);
  }

  async function shoot(name) {
    // The buttons fade between their colours: shoot once no fade in the toolbar runs.
    await app.waitFor(`document.getAnimations().every((a) =>
      !a.effect?.target?.closest?.('[data-testid="toolbar"]') || a.playState === 'finished')`);
    await painted(app);
    const whole = join(shots, `${name}-window.png`);
    await app.screenshot(whole);
    const height = await app.executeScript(
      `return Math.ceil(document.querySelector('[data-testid="toolbar"]').getBoundingClientRect().bottom);`,
    );
    const bar = join(shots, `${name}.png`);
    await run('convert', [whole, '-crop', `1280x${height}+0+0`, '+repage', bar]);
    return bar;
  }

  before(async () => {
    await mkdir(shots, { recursive: true });
    dir = await mkdtemp(join(tmpdir(), 'penwick-toolbar-'));
    notePath = join(dir, 'notes.md');
    await writeFile(notePath, '# Notes\n\nhello world\n');
    app = await launchApp({ files: [notePath] });
    window = await app.xWindowId();
    await until(state, (s) => s?.text === '# Notes\n\nhello world\n', 'the file in the editor', 20000);
  });
  after(async () => {
    await app?.close();
    if (dir) await rm(dir, { recursive: true, force: true });
  });

  test('a click on Bold wraps the selected word and leaves the focus in the editor', async () => {
    await click('.cm-content');
    await keys('ctrl+Home', 'Down', 'Down', 'ctrl+shift+Right');
    await until(state, (s) => s.from === 9 && s.to === 14, 'the word "hello" selected');
    await click(button('Bold (Ctrl+B)'));
    const s = await until(state, (v) => v.text.includes('**hello**'), 'the bold markers');
    assert.equal(s.text, '# Notes\n\n**hello** world\n');
    assert.equal(s.focused, true);
  });

  test('Ctrl+` from the keyboard wraps the selection in backticks, as the Inline Code title says', async () => {
    await keys('ctrl+Home', 'Down', 'Down', 'Right', 'Right', 'ctrl+shift+Right');
    await until(state, (s) => s.from === 11 && s.to === 16, 'the word "hello" selected');
    await keys('ctrl+grave');
    const s = await until(state, (v) => v.text.includes('`hello`'), 'the backticks');
    assert.equal(s.text, '# Notes\n\n**`hello`** world\n');
    await keys('ctrl+z');
    await until(state, (v) => v.text === '# Notes\n\n**hello** world\n', 'the backticks undone');
  });

  test('a click on Undo undoes in the editor without taking its focus', async () => {
    await click(button('Undo (Ctrl+Z)'));
    const s = await until(state, (v) => !v.text.includes('**'), 'the markers undone');
    assert.equal(s.text, '# Notes\n\nhello world\n');
    assert.equal(s.focused, true, 'the button took the focus from the editor');
    assert.equal(s.active, 'DIV');
    // The keyboard still types into the editor after the click.
    await keys('ctrl+End');
    await type('Z');
    await until(state, (v) => v.text.endsWith('\nZ'), 'a letter typed after the click');
  });

  test('"Insert Image" asks for a path and Enter inserts the image', async () => {
    await click(button('Insert Image'));
    const field = '.fixed input';
    await app.waitFor(`document.activeElement === document.querySelector(${JSON.stringify(field)})`);
    assert.equal(await app.executeScript(`return document.querySelector('.fixed input').placeholder;`), 'Image URL or path');
    await type('pics/cat.png');
    await app.waitFor(`document.querySelector('.fixed input').value === 'pics/cat.png'`);
    await keys('Return');
    const s = await until(state, (v) => v.text.includes('!['), 'the image markup');
    assert.equal(s.text, '# Notes\n\nhello world\nZ![image](pics/cat.png)');
    assert.equal(s.focused, true);
    assert.equal(await app.executeScript(`return !!document.querySelector('.fixed input');`), false);
  });

  test('the editor keeps its selection while the link dialog has the focus', async () => {
    await keys('ctrl+Home', 'Down', 'Down', 'End', 'ctrl+shift+Left');
    await until(state, (s) => s.from === 15 && s.to === 20, 'the word "world" selected');
    await click(button('Insert Link'));
    await app.waitFor(`document.activeElement === document.querySelector('.fixed input')`);
    const during = await state();
    assert.deepEqual([during.from, during.to, during.focused], [15, 20, false]);
    await keys('End');
    await type('example.org');
    await app.waitFor(`document.querySelector('.fixed input').value === 'https://example.org'`);
    await painted(app);
    await app.screenshot(join(shots, 'link-dialog-window.png'));
    await click('.fixed button:last-child');
    const s = await until(state, (v) => v.text.includes('](https'), 'the link');
    assert.equal(s.text.split('\n')[2], 'hello [world](https://example.org)');
  });

  test('a click on the backdrop closes the dialog without inserting', async () => {
    const before = (await state()).text;
    await click(button('Insert Link'));
    await app.waitFor(`!!document.querySelector('.fixed input')`);
    // A click in the panel keeps the dialog, as the next click finds it.
    await noteAtEach(app, 'mousedown', `document.querySelector('.fixed input')`);
    await click('.fixed h3');
    // The backdrop's top left corner, away from the panel.
    const origin = await pageOrigin();
    await run('xdotool', ['mousemove', '--window', window, '--sync', '20', String(origin.y + 300), 'click', '1']);
    await app.waitFor(`!document.querySelector('.fixed input')`);
    assert.deepEqual(await notes(app, 2), [true, true], 'the click in the panel closed the dialog');
    assert.equal((await state()).text, before);
  });

  test('the states are drawn in both themes', async () => {
    // The buttons fade their colours (150 ms): wait for the colour a state ends in.
    const settled = (title, check, what) => until(() => look(title), check, what);
    const bar = [];
    const enabled = await look('Bold (Ctrl+B)');
    assert.deepEqual([enabled.disabled, enabled.opacity], [false, '1']);
    const wrap = await look('Toggle Word Wrap');
    assert.equal(wrap.pressed, 'true');
    assert.equal(wrap.background, 'rgb(30, 102, 245)', 'a pressed switch shows the accent');
    // Save writes the file; then, saved and unchanged, its button is greyed.
    assert.equal((await look('Save (Ctrl+S)')).disabled, false, 'Save of a changed file');
    await click(button('Save (Ctrl+S)'));
    const saved = await settled('Save (Ctrl+S)', (v) => v.disabled, 'Save greyed after saving');
    assert.equal(saved.opacity, '0.4');
    assert.equal(await readFile(notePath, 'utf8'), (await state()).text);
    await pointerAway();
    bar.push(await shoot('light-editor'));

    await click(button('Preview mode (Ctrl+Shift+P)'));
    await pointerAway();
    const mode = 'Editor mode (Ctrl+Shift+P)';
    await settled(mode, (v) => v.background === 'rgb(30, 102, 245)', 'the pressed mode button');
    const disabled = await look('Bold (Ctrl+B)');
    assert.deepEqual([disabled.disabled, disabled.opacity], [true, '0.4']);
    assert.equal((await look(mode)).pressed, 'true');
    assert.equal((await look('New File (Ctrl+N)')).opacity, '1');
    bar.push(await shoot('light-preview'));

    await click(button('Switch to dark theme'));
    await pointerAway();
    await app.waitFor(`document.documentElement.dataset.theme === 'dark'`);
    await settled(mode, (v) => v.background === 'rgb(137, 180, 250)', 'the dark accent');
    await settled('Toggle Word Wrap', (v) => v.background === 'rgb(137, 180, 250)', 'the dark accent');
    bar.push(await shoot('dark-preview'));

    await click(button(mode));
    await pointerAway();
    await settled('Preview mode (Ctrl+Shift+P)', (v) => v.pressed === 'false' && v.background === 'rgba(0, 0, 0, 0)', 'the released mode button');
    await settled('Bold (Ctrl+B)', (v) => !v.disabled && v.colour === 'rgb(166, 173, 200)', 'the dark icon colour');
    bar.push(await shoot('dark-editor'));
    console.log(`toolbar screenshots: ${bar.join(' ')}`);
  });
});
