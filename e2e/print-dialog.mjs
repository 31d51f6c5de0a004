// The real GTK print dialog of the app, driven like a user through the X server.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { promisify } from 'node:util';

const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Waits for the print dialog to show; resolves with its X window id and size. */
export async function waitForPrintDialog(timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const found = await run('xdotool', ['search', '--onlyvisible', '--name', '^Print$']).catch(() => ({ stdout: '' }));
    const dialog = found.stdout.trim().split('\n')[0];
    if (dialog) {
      const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', dialog]);
      const geometry = Object.fromEntries(stdout.trim().split('\n').map((l) => l.split('=')));
      return { id: dialog, width: Number(geometry.WIDTH), height: Number(geometry.HEIGHT) };
    }
    await sleep(100);
  }
  assert.fail('the print dialog did not open');
}

export async function waitForNoPrintDialog(timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const found = await run('xdotool', ['search', '--onlyvisible', '--name', '^Print$']).catch(() => ({ stdout: '' }));
    if (!found.stdout.trim()) return;
    await sleep(100);
  }
  assert.fail('the print dialog is still open');
}

/**
 * Picks "Print to File" (the first printer of the list; no other printer exists here), presses
 * Print and waits until `pdf` is written and the page's export has ended.
 */
export async function printToFile(app, pdf) {
  const dialog = await waitForPrintDialog();
  await run('xdotool', ['mousemove', '--window', dialog.id, '80', '90', 'click', '1']);
  await sleep(300);
  // The Print button sits at the bottom right of the dialog.
  await run('xdotool', ['mousemove', '--window', dialog.id, String(dialog.width - 56), String(dialog.height - 30), 'click', '1']);
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    const size = await readFile(pdf).then((b) => b.length, () => 0);
    if (size > 0 && (await app.executeScript(`return !document.getElementById('export-pdf-content');`))) return pdf;
    await sleep(100);
  }
  assert.fail(`no PDF at ${pdf}, or the export never ended`);
}

/** Closes the print dialog with Escape. */
export async function cancelPrintDialog() {
  const dialog = await waitForPrintDialog();
  await run('xdotool', ['windowfocus', '--sync', dialog.id]);
  await run('xdotool', ['key', 'Escape']);
  await waitForNoPrintDialog();
}
