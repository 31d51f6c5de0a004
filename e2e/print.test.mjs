// The print dialog behind "Export to PDF": the file it proposes, and its answer to the page as
// soon as it closes. Driven through the real GTK dialog.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { cancelPrintDialog, printToFile } from './print-dialog.mjs';
import { until } from './desktop.mjs';

const emitMenu = (app, id) =>
  app.executeScript(`window.__PENWICK_IPC__.emit('menu-event', arguments[0]);`, [id]);

const windowTitle = async (app) => (await app.invoke('window.title', { label: 'main' })).value;
const waitForTitle = (app, title) => until(() => windowTitle(app), (t) => t === title, `the window title ${title}`);

describe('PDF export through the print dialog', () => {
  let app;
  let documents;

  before(async () => {
    documents = await mkdtemp(join(tmpdir(), 'penwick-e2e-documents-'));
    const path = join(documents, 'doc.md');
    await writeFile(path, '# Doc\n\nprinted text\n');
    app = await launchApp({ files: [path], documents });
    await waitForTitle(app, 'doc.md — Penwick');
  });
  after(async () => {
    await app?.close();
    await rm(documents, { recursive: true, force: true });
  });

  test('cancelling the dialog ends the export at once: the title comes back', async () => {
    await emitMenu(app, 'menu-export-pdf');
    await app.waitFor(`!!document.getElementById('export-pdf-content')`);
    assert.equal(await windowTitle(app), 'doc');
    await cancelPrintDialog();
    await app.waitFor(`!document.getElementById('export-pdf-content')`, 20000);
    await waitForTitle(app, 'doc.md — Penwick');
  });

  test('"Print to File" proposes doc.pdf for doc.md, not output.pdf in the working directory', async () => {
    await emitMenu(app, 'menu-export-pdf');
    await printToFile(app, join(documents, 'doc.pdf'));
    assert.deepEqual(await readdir(app.dirs.cwd), []);
  });

  // The page's wrapper of the request: its answer lands in window.__printed.
  const requestPrint = (args) =>
    app.executeScript(`
      window.__printed = 'pending';
      window.__e2eInvoke('webview.print', arguments[0]).then((r) => { window.__printed = r; });`,
    [{ label: 'main', ...args }]);
  const printed = async () => {
    await app.waitFor(`window.__printed !== 'pending'`, 20000);
    return app.executeScript('return window.__printed;');
  };

  test('the request names the folder; the window title names the file; the answer comes at the end', async () => {
    await app.installInvoke();
    const folder = join(app.dirs.files, 'reports');
    await mkdir(folder);
    const cases = [
      // title, folder sent, where the file is proposed
      ['report', folder, join(folder, 'report.pdf')],
      ['   ', undefined, join(documents, 'Untitled.pdf')],
      ['a/b', 'not/absolute', join(documents, 'a_b.pdf')],
    ];
    for (const [title, sent, expected] of cases) {
      await app.invoke('window.set_title', { label: 'main', value: title });
      await requestPrint(sent ? { folder: sent } : {});
      await printToFile(app, expected);
      assert.deepEqual(await printed(), { ok: true, value: true }, expected);
    }
    await requestPrint({});
    await cancelPrintDialog();
    assert.deepEqual(await printed(), { ok: true, value: false });
  });
});
