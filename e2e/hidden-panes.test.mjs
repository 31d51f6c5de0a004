// The places of the pane that is not shown, in the real app through the real wheel, pointer and
// keys: the editor's top line while the preview is shown, and each tab's own preview offset.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import {
  centreOf, clickAt, pressKeys, settledEditorTop, until, viewportOffset, wheelDown, wheelEditorDown,
} from './desktop.mjs';

const PREVIEW = '[data-testid="preview-container"]';
const previewTop = `return document.querySelector('${PREVIEW}').scrollTop;`;
const tabAt = (n) => `[data-testid="tab-strip"] > [data-testid^="tab-"]:nth-child(${n})`;

/** A long document whose paragraphs all carry its name. */
const longDocument = (name) =>
  Array.from({ length: 400 }, (_, i) => `${name} paragraph ${i}, ${'some words '.repeat(6)}`).join('\n\n');

describe('the places of a hidden pane', () => {
  let dir;
  let app;
  let window;
  let offset;
  const names = ['one', 'two', 'three'];

  const shown = (pane) =>
    app.waitFor(`!document.querySelector('[data-testid="${pane}-pane"]').classList.contains('hidden')`);
  const previewOf = (name) =>
    app.waitFor(`document.querySelector('${PREVIEW} .preview-content')?.textContent.includes('${name} paragraph 399')`);
  const toggleTo = async (pane) => {
    await pressKeys(window, 'ctrl+shift+p');
    await shown(pane);
  };

  /** The tabs' preview offsets as the session last wrote them, in tab order, with the mode. */
  async function stored() {
    const text = await readFile(join(app.dirs.data, 'com.penwick.app', 'penwick-store.json'), 'utf8').catch(() => 'null');
    const session = JSON.parse(text)?.workspace;
    if (!session) return null;
    const offsets = session.tabs.order.map((id) => session.tabs.state[id]?.previewScrollTop ?? 0);
    return { mode: session.view.mode, active: session.tabs.order.indexOf(session.tabs.activeId), offsets };
  }

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-hidden-'));
    const paths = names.map((n) => join(dir, `${n}.md`));
    for (const [i, path] of paths.entries()) await writeFile(path, longDocument(names[i]));
    app = await launchApp({ files: paths });
    await app.waitFor(`document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]').length === 3`);
    window = await app.xWindowId();
    offset = await viewportOffset(app, window);
  });
  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('the editor scrolled down, then the preview, another tab and back: the editor is at its top line', async () => {
    await pressKeys(window, 'ctrl+1');
    await app.waitFor(`document.querySelector('.cm-content').textContent.startsWith('one paragraph 0')`);
    const top = await wheelEditorDown(app, window, offset, 15);
    assert.ok(top > 0, 'the wheel scrolled the editor');
    await toggleTo('preview');
    await pressKeys(window, 'ctrl+2');
    await previewOf('two');
    await pressKeys(window, 'ctrl+1');
    await previewOf('one');
    await toggleTo('editor');
    assert.equal(await settledEditorTop(app), top);
  });

  test('each tab shows its own preview offset, and only its own scrolling changes it', async () => {
    await toggleTo('preview');
    await previewOf('one');
    await wheelDown(app, window, offset, PREVIEW, PREVIEW, 10);
    const scrolled = await until(() => app.executeScript(previewTop), (top) => top > 0, 'the preview scrolled');
    await until(stored, (s) => s?.offsets[0] === scrolled, 'the offset of tab one stored');

    await toggleTo('editor');
    await clickAt(window, await centreOf(app, offset, tabAt(2)));
    await app.waitFor(`document.querySelector('.cm-content').textContent.startsWith('two paragraph 0')`);
    await toggleTo('preview');
    await previewOf('two');
    assert.equal(await app.executeScript(previewTop), 0, 'tab two opened at another offset than its own');
    await clickAt(window, await centreOf(app, offset, tabAt(3)));
    await previewOf('three');
    assert.equal(await app.executeScript(previewTop), 0);
    await clickAt(window, await centreOf(app, offset, tabAt(1)));
    await previewOf('one');
    assert.equal(await app.executeScript(previewTop), scrolled);

    // Written after every step above.
    await toggleTo('editor');
    const session = await until(stored, (s) => s?.mode === 'editor' && s.active === 0, 'the session back in the editor');
    assert.deepEqual(session.offsets, [scrolled, 0, 0]);
  });
});
