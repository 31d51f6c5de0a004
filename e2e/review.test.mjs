// Failures and places found by a review, in the real app through the real pointer, keys and
// dialogs: a bad workspace picked in Load Workspace, the preview's place when a tab comes back,
// a tab dropped outside the strip, and the faces of the tab captions.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import {
  centreOf, clickAt, confirmTypedLocation, drag, painted, pressKeys, sleep, until, viewportOffset, visibleWindows,
  waitForNewWindow, waitForNoWindow, waitForWindow, xdotool,
} from './desktop.mjs';

// The message dialog's title (the main window, called so too until the page names it, is no dialog).
const MESSAGE_TITLE = 'Penwick';

let dir;
before(async () => {
  dir = await mkdtemp(join(tmpdir(), 'penwick-review-'));
});
after(async () => {
  await rm(dir, { recursive: true, force: true });
});

describe('Load Workspace from the toolbar with a file it cannot load', () => {
  const cases = [
    ['text that is not JSON', 'not-json.pnws', '{ this is not json'],
    ['a record of another version', 'version-2.pnws', JSON.stringify({ schemaVersion: 2 })],
  ];
  // The page's bridge is sealed, so the message's words are read by the page's own tests; here
  // the road: the real button, the real open dialog, and the message the user must answer.
  for (const [name, file, text] of cases) {
    test(`${name} is reported in a message the user answers; the tabs stay`, async () => {
      const doc = join(dir, `kept-${file}.md`);
      const workspace = join(dir, file);
      await writeFile(doc, 'kept text\n');
      await writeFile(workspace, text);
      const app = await launchApp({ files: [doc] });
      try {
        const pid = await app.appPid();
        await app.waitFor(`document.querySelector('[title="${doc}"]')`);
        const window = await app.xWindowId();
        const offset = await viewportOffset(app, window);
        const known = await visibleWindows(pid);
        await clickAt(window, await centreOf(app, offset, '[aria-label^="Load Workspace"]'));
        const chooser = await waitForNewWindow(pid, known, 'the open dialog');
        await xdotool('windowfocus', '--sync', chooser);
        await xdotool('key', '--clearmodifiers', 'ctrl+l');
        await xdotool('type', '--clearmodifiers', '--delay', '30', workspace);
        await confirmTypedLocation();
        const message = await waitForWindow(pid, MESSAGE_TITLE);
        await pressKeys(message, 'Return');
        await waitForNoWindow(pid, MESSAGE_TITLE);
        const tabs = await app.executeScript(
          `return [...document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]')].map((t) => t.title);`);
        assert.deepEqual(tabs, [doc]);
      } finally {
        await app.close();
      }
    });
  }
});

// A long document of blocks of many heights, each block named by its number.
function longDocument(count) {
  const blocks = [];
  for (let i = 0; i < count; i++) {
    const name = `Block ${i}`;
    switch (i % 5) {
      case 0:
        blocks.push(`## ${name}`);
        break;
      case 1:
        blocks.push(`${name}: ${'words that wrap over several lines of the paper '.repeat(1 + (i % 7))}`);
        break;
      case 2:
        blocks.push(['```js', `// ${name}`, ...Array.from({ length: 3 + (i % 11) }, (_, k) => `let v${k} = ${k};`), '```'].join('\n'));
        break;
      case 3:
        blocks.push([`- ${name}`, ...Array.from({ length: 2 + (i % 4) }, (_, k) => `- item ${k}`)].join('\n'));
        break;
      default:
        blocks.push(`> ${name} quoted, ${'and more '.repeat(i % 13)}`);
    }
  }
  return `${blocks.join('\n\n')}\n`;
}

// Which block is at the top of the preview, and how far its top is above the container's.
const topBlock = `
  const container = document.querySelector('[data-testid="preview-container"]');
  const top = container.getBoundingClientRect().top;
  const blocks = [...container.querySelector('.preview-content').children];
  const index = blocks.findIndex((b) => b.getBoundingClientRect().bottom > top);
  const block = blocks[index];
  return { index, name: /Block \\d+/.exec(block.textContent)?.[0] ?? null,
           above: Math.round(top - block.getBoundingClientRect().top), scrollTop: container.scrollTop };`;

// Where each named block stands in the paper, in page pixels.
const blockPlaces = `
  const content = document.querySelector('[data-testid="preview-container"] .preview-content');
  const origin = content.getBoundingClientRect().top;
  return [...content.children].map((b) => Math.round(b.getBoundingClientRect().top - origin));`;

const previewScrollTop = `return document.querySelector('[data-testid="preview-container"]').scrollTop;`;

/** Waits until the preview's offset has stopped moving (a wheel step may scroll smoothly). */
async function scrollAtRest(app) {
  let last = null;
  await until(async () => {
    await painted(app);
    const now = await app.executeScript(previewScrollTop);
    const still = now === last;
    last = now;
    return still;
  }, Boolean, 'the preview to stop scrolling');
  return last;
}

/** Turns the wheel (button 4 up, 5 down) one step at a time, each once the last has scrolled. */
async function wheel(app, button, times = 1) {
  for (let i = 0; i < times; i++) {
    const before = await scrollAtRest(app);
    await xdotool('click', button);
    await until(() => app.executeScript(previewScrollTop), (top) => top !== before, 'the wheel step to scroll');
  }
  return scrollAtRest(app);
}

describe('the preview of a long document', () => {
  let app;
  let window;
  let offset;
  const COUNT = 600;

  before(async () => {
    const long = join(dir, 'long.md');
    const short = join(dir, 'short.md');
    await writeFile(long, longDocument(COUNT));
    await writeFile(short, '# Short\n\nA short note.\n');
    app = await launchApp({ files: [long, short] });
    await app.waitFor(`document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]').length === 2`);
    window = await app.xWindowId();
    offset = await viewportOffset(app, window);
    await pressKeys(window, 'ctrl+1');
    await pressKeys(window, 'ctrl+shift+p');
    await app.waitFor(`document.querySelector('[data-testid="preview-container"] .preview-content')?.textContent.includes('Block ${COUNT - 1}')`);
  });
  after(async () => {
    await app?.close();
  });

  test('scrolled down with the wheel, then another tab and back: the same block is at the top', async () => {
    const centre = await centreOf(app, offset, '[data-testid="preview-container"]');
    await xdotool('mousemove', '--window', window, centre.x, centre.y);
    await app.waitFor(`!!document.querySelector('[data-testid="preview-container"]:hover')`);
    await wheel(app, 5, 60);
    const before = await app.executeScript(topBlock);
    assert.ok(before.index > 20, `the wheel scrolled too little: ${JSON.stringify(before)}`);

    await pressKeys(window, 'ctrl+2');
    await app.waitFor(`document.querySelector('[data-testid="preview-container"] .preview-content')?.textContent.includes('A short note.')`);
    await pressKeys(window, 'ctrl+1');
    await app.waitFor(`document.querySelector('[data-testid="preview-container"] .preview-content')?.textContent.includes('Block ${COUNT - 1}')`);
    await scrollAtRest(app);
    const back = await app.executeScript(topBlock);
    assert.equal(back.name, before.name);
    assert.equal(back.index, before.index);
    assert.ok(Math.abs(back.above - before.above) <= 1, `${JSON.stringify(before)} → ${JSON.stringify(back)}`);
  });

  test('wheel steps up and down move the page and leave every block where it stood in the paper', async () => {
    const places = await app.executeScript(blockPlaces);
    const tops = [await scrollAtRest(app)];
    for (const button of [4, 4, 4, 5, 5, 5, 5, 4]) tops.push(await wheel(app, button));
    const steps = tops.slice(1).map((t, i) => Math.abs(t - tops[i]));
    assert.equal(new Set(steps).size, 1, `uneven wheel steps: ${steps}`);
    assert.ok(steps[0] > 0);
    assert.deepEqual(await app.executeScript(blockPlaces), places);
  });
});

describe('the tab strip', () => {
  let app;
  let window;
  let offset;
  const names = ['a.md', 'b.md', 'c.md'];
  const captions = () =>
    app.executeScript(
      `return [...document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]')].map((t) => t.firstElementChild.textContent);`);
  const tabAt = (n) => `[data-testid="tab-strip"] > [data-testid^="tab-"]:nth-child(${n})`;

  before(async () => {
    const paths = names.map((n) => join(dir, n));
    for (const path of paths) await writeFile(path, `# ${path}\n`);
    app = await launchApp({ files: paths });
    await app.waitFor(`document.querySelectorAll('[data-testid="tab-strip"] > [data-testid^="tab-"]').length === 3`);
    window = await app.xWindowId();
    offset = await viewportOffset(app, window);
  });
  after(async () => {
    await app?.close();
  });

  test('a tab dragged over another and released over the editor leaves the order unchanged', async () => {
    const first = await centreOf(app, offset, tabAt(1));
    const third = await centreOf(app, offset, tabAt(3));
    const editor = await centreOf(app, offset, '[data-testid="editor-container"]');
    const moveTo = async (to, steps = 12) => {
      const [x0, y0] = (await xdotool('getmouselocation', '--shell')).stdout.match(/\d+/g).map(Number);
      const win = await app.windowRect();
      const from = { x: x0 - win.x, y: y0 - win.y };
      for (let i = 1; i <= steps; i++) {
        await xdotool('mousemove', '--window', window,
          Math.round(from.x + ((to.x - from.x) * i) / steps), Math.round(from.y + ((to.y - from.y) * i) / steps));
        await sleep(20); // a hand moves over time; the library reads each move
      }
    };
    await xdotool('mousemove', '--window', window, first.x, first.y);
    await xdotool('mousedown', 1);
    try {
      await moveTo(third);
      // The drag is on and the tabs make room over the third one.
      await app.waitFor(`document.querySelector('${tabAt(1)}').style.opacity === '0.5'`);
      await app.waitFor(`!!document.querySelector('${tabAt(3)}').style.transform`);
      await moveTo(editor);
    } finally {
      await xdotool('mouseup', 1);
    }
    await app.waitFor(`document.querySelector('${tabAt(1)}').style.opacity === '1'`);
    assert.deepEqual(await captions(), names.map((n, i) => `${i + 1}. ${n}`));
  });

  test('the same drag released over the third tab moves the tab there', async () => {
    const first = await centreOf(app, offset, tabAt(1));
    const third = await centreOf(app, offset, tabAt(3));
    const names = (await captions()).map((c) => c.replace(/^\d+\. /, ''));
    await drag(window, first, third);
    const moved = [names[1], names[2], names[0]].map((n, i) => `${i + 1}. ${n}`);
    await until(captions, (c) => JSON.stringify(c) === JSON.stringify(moved), 'the moved order');
  });

  test('captions use the sans-serif stack ui-sans-serif, system-ui, sans-serif and the emoji faces', async () => {
    const family = await app.executeScript(
      `return getComputedStyle(document.querySelector('${tabAt(1)}').firstElementChild).fontFamily;`);
    assert.equal(
      family.replaceAll('"', "'"),
      "ui-sans-serif, system-ui, sans-serif, 'Apple Color Emoji', 'Segoe UI Emoji', 'Segoe UI Symbol', 'Noto Color Emoji'",
    );
  });
});

describe('a files panel width from a workspace or the session at start', () => {
  const record = (filesPanelWidth, tree = [], order = []) => ({
    schemaVersion: 1, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
    view: { filesPanelVisible: true, filesPanelWidth, mode: 'editor', wordWrap: true, lineNumbers: true, autoSave: false },
    tree, tabs: { order, activeId: order[0] ?? '', state: {} },
  });
  const layout = `
    const box = (s) => document.querySelector(s).getBoundingClientRect();
    return { panel: Math.round(box('[data-testid="files-panel"]').width),
             editor: Math.round(box('[data-testid="editor-container"]').width), window: innerWidth };`;

  // The room a recorded width leaves beside the panel, for the splitter and the editor.
  const EDITOR_ROOM = 240;
  const SPLITTER = 4;
  for (const [name, width, expected] of [
    ['within the splitter bounds stays as recorded', 333, () => 333],
    ['past half the window stays as recorded', 897, () => 897],
    ['of ten million pixels leaves the editor its room', 10_000_000, (w) => w - EDITOR_ROOM],
  ]) {
    test(`a width ${name}`, async () => {
      const path = join(dir, `width-${width}.pnws`);
      await writeFile(path, JSON.stringify(record(width)));
      const app = await launchApp({ files: [path] });
      try {
        // The workspace's name in the title: it has been applied.
        await until(async () => (await app.invoke('window.title', { label: 'main' })).value,
          (t) => t === `width-${width} — Penwick`, 'the workspace to load', 20000);
        await painted(app);
        const seen = await app.executeScript(layout);
        assert.equal(seen.panel, Math.round(expected(seen.window)));
        assert.equal(seen.editor, seen.window - seen.panel - SPLITTER, JSON.stringify(seen));
      } finally {
        await app.close();
      }
    });
  }

  test('a width past half the window in the session comes back as it was and is written back so', async () => {
    const data = join(dir, 'session-897');
    const storeFile = join(data, 'com.penwick.app', 'penwick-store.json');
    await mkdir(join(data, 'com.penwick.app'), { recursive: true });
    const session = record(897);
    await writeFile(storeFile, JSON.stringify({ workspace: session }));
    const app = await launchApp({ env: { XDG_DATA_HOME: data } });
    try {
      const written = await until(async () => JSON.parse(await readFile(storeFile, 'utf8')).workspace,
        (w) => w.updatedAt !== session.updatedAt, 'the session to be written again', 20000);
      assert.equal(written.view.filesPanelWidth, 897);
      const seen = await app.executeScript(layout);
      assert.deepEqual([seen.window, seen.panel], [1280, 897]);
    } finally {
      await app.close();
    }
  });

  test('a width of ten million pixels in the session leaves the editor its room', async () => {
    const doc = join(dir, 'session-doc.md');
    await writeFile(doc, 'session text\n');
    const data = join(dir, 'session-data');
    await mkdir(join(data, 'com.penwick.app'), { recursive: true });
    const session = record(10_000_000, [{ type: 'file', id: 'f', path: doc }], ['f']);
    await writeFile(join(data, 'com.penwick.app', 'penwick-store.json'), JSON.stringify({ workspace: session }));
    const app = await launchApp({ env: { XDG_DATA_HOME: data } });
    try {
      await until(async () => (await app.invoke('window.title', { label: 'main' })).value,
        (t) => t === 'session-doc.md — Penwick', 'the session to come back', 20000);
      await painted(app);
      const seen = await app.executeScript(layout);
      assert.equal(seen.panel, seen.window - EDITOR_ROOM);
      assert.equal(seen.editor, EDITOR_ROOM - SPLITTER, JSON.stringify(seen));
    } finally {
      await app.close();
    }
  });
});

