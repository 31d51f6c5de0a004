// Reading a printed PDF back: its text per page, where its words lie, and its pages as pixels.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** The text of each page, as pdftotext reads it (its lines in reading order). */
export async function pageTexts(pdf) {
  const { stdout } = await run('pdftotext', [pdf, '-']);
  const pages = stdout.split('\f');
  if (pages.at(-1).trim() === '') pages.pop();
  return pages;
}

/** Every word printed on one page (from 1), with its box in points from the top left corner. */
export async function wordBoxes(pdf, page = 1) {
  const { stdout } = await run('pdftotext', ['-bbox', '-f', String(page), '-l', String(page), pdf, '-']);
  return [...stdout.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
    .map(([, xMin, yMin, xMax, yMax, text]) => ({ xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax, text }));
}

/**
 * One page drawn at 72 dpi, so that a pixel is a point: `at(x, y)` is its [r, g, b], `path` the
 * image file (PPM) for looking at it.
 */
export async function pageImage(pdf, page, prefix) {
  await run('pdftoppm', ['-r', '72', '-f', String(page), '-l', String(page), '-singlefile', pdf, prefix]);
  const path = `${prefix}.ppm`;
  const data = await readFile(path);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 32).toString('latin1'));
  const [width, height] = [Number(header[1]), Number(header[2])];
  const start = header[0].length;
  const at = (x, y) => {
    const i = start + (Math.round(y) * width + Math.round(x)) * 3;
    return [data[i], data[i + 1], data[i + 2]];
  };
  return { width, height, at, path };
}

/** Whether two colours differ by at most `tolerance` in every channel. */
export const near = (a, b, tolerance = 8) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

export const hex = (colour) => [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));
