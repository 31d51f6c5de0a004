// The preview, the file watcher and the PDF export in the real app: a relative image loaded from
// disk through the asset scheme, tabs kept in step with their files, and the printed pages.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, rm, unlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import { printToFile } from './print-dialog.mjs';
import { until } from './desktop.mjs';

const run = promisify(execFile);
const shotsDir = process.env.PENWICK_E2E_SHOTS ?? join(tmpdir(), 'penwick-e2e-shots');

// Clicks reach the page through the same road as the menu bar's.
const emitMenu = (app, id) =>
  app.executeScript(`window.__PENWICK_IPC__.emit('menu-event', arguments[0]);`, [id]);

const previewText = (app) =>
  app.executeScript(`const c = document.querySelector('[data-testid="preview-container"] .preview-content');
    return c ? c.textContent : '';`);

const waitForText = (app, expected) =>
  until(() => previewText(app), (text) => text.includes(expected), `the preview to show ${JSON.stringify(expected)}`, 20000);

async function windowTitle(app) {
  const title = await app.invoke('window.title', { label: 'main' });
  assert.equal(title.ok, true, title.error);
  return title.value;
}

// Share of the screenshot's pixels that are (nearly) pure red, from ImageMagick.
async function redShare(png) {
  const { stdout } = await run('convert', [
    png, '-fuzz', '8%', '-fill', 'black', '+opaque', '#ff0000', '-fill', 'white', '-opaque', '#ff0000',
    '-colorspace', 'gray', '-format', '%[fx:mean]', 'info:',
  ]);
  return Number(stdout);
}

describe('preview and file watching', () => {
  let dir;

  before(async () => {
    dir = join(tmpdir(), `penwick-preview-${process.pid}`);
    await mkdir(join(dir, 'img'), { recursive: true });
    await mkdir(shotsDir, { recursive: true });
    await run('convert', ['-size', '240x160', 'xc:#ff0000', join(dir, 'img', 'red box.png')]);
  });
  after(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  // One app per case, showing the one document handed over at launch.
  async function withDocument(name, text, body) {
    const path = join(dir, name);
    await writeFile(path, text);
    const app = await launchApp({ files: [path] });
    try {
      await waitForText(app, text.split('\n').find((line) => line && !line.startsWith('#') && !line.startsWith('!')) ?? '');
      await body(app, path);
    } finally {
      await app.close();
    }
  }

  test('a relative image is loaded from the document folder', async () => {
    await withDocument('with image.md', '# Picture\n\nBelow.\n\n![a red box](img/red%20box.png)\n', async (app) => {
      await emitMenu(app, 'menu-toggle-preview');
      await app.waitFor(`(() => { const i = document.querySelector('.preview-content img');
        return i && i.complete && i.naturalWidth === 240 && i.getBoundingClientRect().width > 0; })()`);
      const src = await app.executeScript(`return document.querySelector('.preview-content img').getAttribute('src');`);
      assert.equal(src, 'asset://localhost/' + encodeURIComponent(join(dir, 'img', 'red box.png')));
      // A decoded image may still wait for the next paint: look again until it is there.
      await until(async () => redShare(await app.screenshot(join(shotsDir, 'preview-image.png'))), (red) => red > 0.02,
        'the red image painted in the preview (share of red pixels)');
    });
  });

  test('a clean tab shows its file changed on disk about two seconds later', async () => {
    await withDocument('watched.md', '# Watched\n\nfirst version\n', async (app, path) => {
      const changed = Date.now();
      await writeFile(path, '# Watched\n\nsecond version\n');
      await waitForText(app, 'second version');
      const elapsed = Date.now() - changed;
      assert.ok(elapsed >= 1500 && elapsed < 6000, `reloaded after ${elapsed} ms`);
      assert.equal(await windowTitle(app), 'watched.md — Penwick');
    });
  });

  test('a save through write_file (a temporary file renamed over the path) keeps the tab on its file', async () => {
    await withDocument('saved.md', '# Saved\n\nbefore the save\n', async (app, path) => {
      const saved = await app.invoke('write_file', { path, content: '# Saved\n\nafter the save\n' });
      assert.equal(saved.ok, true, saved.error);
      await waitForText(app, 'after the save');
      // The watch still follows the file after the rename. Its report of this change comes after
      // every report of the save: once it is in, the save has left the tab on its file.
      await writeFile(path, '# Saved\n\nchanged again\n');
      await waitForText(app, 'changed again');
      assert.equal(await windowTitle(app), 'saved.md — Penwick');
    });
  });

  test('a deleted file makes its tab untitled and keeps its text', async () => {
    await withDocument('deleted.md', '# Deleted soon\n\nstill here\n', async (app, path) => {
      await unlink(path);
      await until(() => windowTitle(app), (title) => title === 'Untitled — Penwick', 'the untitled tab');
      assert.ok((await previewText(app)).includes('still here'));
    });
  });
});

async function pdfPages(pdf, prefix) {
  const { stdout } = await run('pdfinfo', [pdf]);
  const pages = Number(/Pages:\s+(\d+)/.exec(stdout)[1]);
  const size = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(stdout).slice(1).map(Number);
  await run('pdftoppm', ['-r', '60', '-png', pdf, prefix]);
  const { stdout: text } = await run('pdftotext', ['-layout', pdf, '-']);
  return { pages, size, text };
}

// The box around every word printed on the first page, in points from its top left corner.
async function firstPageTextBox(pdf) {
  const { stdout } = await run('pdftotext', ['-bbox', '-f', '1', '-l', '1', pdf, '-']);
  const words = [...stdout.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)"/g)]
    .map((m) => m.slice(1).map(Number));
  assert.ok(words.length > 0, 'text on the first page');
  return {
    left: Math.min(...words.map((w) => w[0])),
    top: Math.min(...words.map((w) => w[1])),
    right: Math.max(...words.map((w) => w[2])),
  };
}

// Mean brightness (0..1) of a page image, and the share of pixels near one colour.
async function brightness(png) {
  const { stdout } = await run('convert', [png, '-colorspace', 'gray', '-format', '%[fx:mean]', 'info:']);
  return Number(stdout);
}
async function colourShare(png, colour) {
  const { stdout } = await run('convert', [
    png, '-fuzz', '12%', '-fill', 'black', '+opaque', colour, '-fill', 'white', '-opaque', colour,
    '-colorspace', 'gray', '-format', '%[fx:mean]', 'info:',
  ]);
  return Number(stdout);
}

describe('PDF export', () => {
  const sections = Array.from({ length: 40 }, (_, i) =>
    `## Section ${i + 1}\n\nParagraph ${i + 1} with enough words to fill a line or two of the printed page, ` +
    'so that the whole document runs over several A4 pages.\n');
  const markdown = [
    '# Printed document',
    '',
    '```js',
    'function keywordColour() { return "string"; } // comment',
    '```',
    '',
    '| a | b |',
    '|---|---|',
    '| 1 | 2 |',
    '',
    '> A quotation.',
    '',
    ...sections,
    'THE LAST LINE',
    '',
  ].join('\n');

  for (const theme of ['light', 'dark']) {
    test(`prints the whole document with the print stylesheet (${theme} theme)`, async () => {
      const dir = join(tmpdir(), `penwick-pdf-${process.pid}-${theme}`);
      await mkdir(dir, { recursive: true });
      const path = join(dir, 'printed.md');
      await writeFile(path, markdown);
      // The document's folder is also the documents folder: "Print to File" proposes the
      // export name in one of the two.
      const app = await launchApp({ files: [path], documents: dir });
      try {
        await waitForText(app, 'THE LAST LINE');
        if (theme === 'dark') {
          await app.executeScript(`document.querySelector('button[title="Switch to dark theme"]').click();`);
          await app.waitFor(`document.documentElement.getAttribute('data-theme') === 'dark'`);
        }
        await emitMenu(app, 'menu-export-pdf');
        const pdf = await printToFile(app, join(dir, 'printed.pdf'));
        const { pages, size, text } = await pdfPages(pdf, join(dir, 'page'));
        assert.ok(pages >= 3, `${pages} pages`);
        assert.deepEqual(size.map(Math.round), [595, 842], 'A4');
        // 1.5 cm is 42.5 pt: the text starts there, not at the print dialog's default margin.
        const box = await firstPageTextBox(pdf);
        assert.ok(box.left >= 41 && box.left <= 46, `left margin ${box.left} pt`);
        assert.ok(box.top >= 41 && box.top <= 60, `top margin ${box.top} pt`);
        assert.ok(box.right <= 595 - 41, `right margin ${595 - box.right} pt`);
        assert.match(text, /Printed document/);
        assert.match(text, /THE LAST LINE/);
        for (const chrome of ['Words:', 'Saved', 'Ln 1']) assert.ok(!text.includes(chrome), `no ${chrome} in print`);
        const first = join(dir, `page-${String(1).padStart(String(pages).length, '0')}.png`);
        await run('cp', [first, join(shotsDir, `pdf-page1-${theme}.png`)]);
        assert.ok((await brightness(first)) > 0.9, 'white paper');
        assert.ok((await colourShare(first, '#8839ef')) > 0, 'keywords printed in their colour');
        assert.equal(await app.executeScript(`return document.getElementById('export-pdf-style');`), null);
      } finally {
        await app.close();
        await rm(dir, { recursive: true, force: true });
      }
    });
  }
});
