// The real GTK print dialog of the app, driven like a user through the X server.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { promisify } from 'node:util';
import { until } from './desktop.mjs';

const run = promisify(execFile);

const printDialogs = async () => {
  const found = await run('xdotool', ['search', '--onlyvisible', '--name', '^Print$']).catch(() => ({ stdout: '' }));
  return found.stdout.trim().split('\n').filter(Boolean);
};

/** Waits for the print dialog to show; resolves with its X window id and size. */
export async function waitForPrintDialog(timeoutMs = 20000) {
  const [dialog] = await until(printDialogs, (ids) => ids.length > 0, 'the print dialog to open', timeoutMs);
  const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', dialog]);
  const geometry = Object.fromEntries(stdout.trim().split('\n').map((l) => l.split('=')));
  return { id: dialog, width: Number(geometry.WIDTH), height: Number(geometry.HEIGHT) };
}

export async function waitForNoPrintDialog(timeoutMs = 20000) {
  await until(printDialogs, (ids) => ids.length === 0, 'the print dialog to close', timeoutMs);
}

/**
 * Picks "Print to File" (the first printer of the list; no other printer exists here), presses
 * Print and waits until `pdf` is written and the page's export has ended.
 */
export async function printToFile(app, pdf) {
  const dialog = await waitForPrintDialog();
  await run('xdotool', ['mousemove', '--window', dialog.id, '80', '90', 'click', '1']);
  // The Print button sits at the bottom right of the dialog. GTK's file printer has its details
  // from the start, so the click on it makes Print clickable at once, before the next click.
  await run('xdotool', ['mousemove', '--window', dialog.id, String(dialog.width - 56), String(dialog.height - 30), 'click', '1']);
  const written = async () => {
    const size = await readFile(pdf).then((b) => b.length, () => 0);
    return size > 0 && (await app.executeScript(`return !document.getElementById('export-pdf-content');`));
  };
  await until(written, (done) => done, `a PDF at ${pdf} and the export ended`, 30000);
  return pdf;
}

/** Closes the print dialog with Escape. */
export async function cancelPrintDialog() {
  const dialog = await waitForPrintDialog();
  await run('xdotool', ['windowfocus', '--sync', dialog.id]);
  await run('xdotool', ['key', 'Escape']);
  await waitForNoPrintDialog();
}
