// The application frame in the real app: its regions, both themes (screenshots kept for a look),
// and the window title that the window system shows following the active tab.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from './harness.mjs';
import { pageAtRest, painted, until } from './desktop.mjs';

const run = promisify(execFile);
const shotsDir = process.env.PENWICK_E2E_SHOTS ?? join(tmpdir(), 'penwick-e2e-shots');

async function windowName(app) {
  const { stdout } = await run('xdotool', ['getwindowname', await app.xWindowId()]);
  return stdout.trim();
}

const waitForWindowName = (app, expected) =>
  until(() => windowName(app), (name) => name === expected, `the window named ${expected}`);

// The colours the page actually paints with, read from computed styles.
const paintedColours = `
  const bg = (id) => getComputedStyle(document.querySelector('[data-testid="' + id + '"]')).backgroundColor;
  return {
    theme: document.documentElement.getAttribute('data-theme'),
    body: getComputedStyle(document.body).backgroundColor,
    toolbar: bg('toolbar'), tabBar: bg('tab-bar'), filesPanel: bg('files-panel'),
    splitter: bg('splitter'), statusBar: bg('status-bar'),
  };`;

describe('application frame', () => {
  let app;
  let notePath;

  before(async () => {
    const dir = await mkdtemp(join(tmpdir(), 'penwick-frame-'));
    notePath = join(dir, 'plan.md');
    await writeFile(notePath, '# Plan\n\nFirst step.\n');
    await mkdir(shotsDir, { recursive: true });
    app = await launchApp({ files: [notePath] });
    await app.waitFor('!!document.querySelector(\'[data-testid="status-bar"]\')');
  });
  after(async () => {
    await app?.close();
  });

  test('the regions stand in their order and fill the window', async () => {
    const boxes = await app.executeScript(`
      const ids = ['toolbar', 'tab-bar', 'files-panel', 'splitter', 'editor-pane', 'status-bar'];
      return Object.fromEntries(ids.map((id) => {
        const r = document.querySelector('[data-testid="' + id + '"]').getBoundingClientRect();
        return [id, [r.x, r.y, r.width, r.height].map(Math.round)];
      }).concat([['viewport', [0, 0, innerWidth, innerHeight]]]));`);
    const [, , width, height] = boxes.viewport;
    assert.deepEqual(boxes.toolbar, [0, 0, width, 36]);
    assert.equal(boxes['tab-bar'][1], 36);
    assert.equal(boxes['files-panel'][2], 260);
    assert.deepEqual(boxes.splitter.slice(0, 3), [260, boxes['files-panel'][1], 4]);
    assert.equal(boxes['editor-pane'][0], 264);
    assert.equal(boxes['editor-pane'][2], width - 264);
    assert.deepEqual(boxes['status-bar'], [0, height - 24, width, 24]);
  });

  // Colours are read and pictures taken once no transition runs: a colour read in the middle of
  // one is neither the old nor the new.
  const atRest = async () => {
    await app.waitFor(pageAtRest);
    await painted(app);
  };

  test('light theme at start, dark after the toggle', async () => {
    await atRest();
    assert.deepEqual(await app.executeScript(paintedColours), {
      theme: 'light',
      body: 'rgb(239, 241, 245)',
      toolbar: 'rgb(239, 241, 245)',
      tabBar: 'rgb(230, 233, 239)',
      filesPanel: 'rgb(230, 233, 239)',
      splitter: 'rgb(204, 208, 218)',
      statusBar: 'rgb(230, 233, 239)',
    });
    await app.screenshot(join(shotsDir, 'frame-light.png'));

    await app.executeScript(`document.querySelector('button[title="Switch to dark theme"]').click();`);
    await app.waitFor(`document.documentElement.getAttribute('data-theme') === 'dark'`);
    await atRest();
    assert.deepEqual(await app.executeScript(paintedColours), {
      theme: 'dark',
      body: 'rgb(30, 30, 46)',
      toolbar: 'rgb(30, 30, 46)',
      tabBar: 'rgb(24, 24, 37)',
      filesPanel: 'rgb(24, 24, 37)',
      splitter: 'rgb(49, 50, 68)',
      statusBar: 'rgb(24, 24, 37)',
    });
    await app.screenshot(join(shotsDir, 'frame-dark.png'));
    await app.executeScript(`document.querySelector('button[title="Switch to light theme"]').click();`);
  });

  test('the window title follows the active tab', async () => {
    await app.waitFor(`document.querySelector('[data-testid="status-bar"]').textContent.includes(${JSON.stringify(notePath)})`);
    await waitForWindowName(app, 'plan.md — Penwick');
    await app.sendKeys(await app.findElement('.cm-content'), 'x');
    await waitForWindowName(app, 'plan.md• — Penwick');
  });
});
