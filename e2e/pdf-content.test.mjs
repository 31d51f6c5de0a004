// What "Export to PDF" puts on paper, read back from the file that the real print dialog wrote:
// every character as it was typed, inside the page, and page breaks that leave no heading or
// stray paragraph line alone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { printToFile } from './print-dialog.mjs';
import { hex, near, pageImage, pageTexts, wordBoxes } from './pdf.mjs';

const emitMenu = (app, id) =>
  app.executeScript(`window.__PENWICK_IPC__.emit('menu-event', arguments[0]);`, [id]);

// A4 is 595 pt wide; the page's margins are 15 mm (42.5 pt).
const PAGE_WIDTH = 595;
const CONTENT_LEFT = 42.5;
const CONTENT_RIGHT = PAGE_WIDTH - 42.5;
const WHITE = [255, 255, 255];
const CODE_BACKGROUND = hex('#e6e9ef');

describe('the exported PDF', () => {
  let dir;

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-pdf-content-'));
  });
  after(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  /** Opens `markdown` as `name`.md, exports it through the print dialog, answers the PDF's path. */
  async function exportDocument(name, markdown) {
    const path = join(dir, `${name}.md`);
    await writeFile(path, markdown);
    const app = await launchApp({ files: [path], documents: dir });
    try {
      await app.waitFor(`(document.querySelector('.preview-content')?.textContent ?? '').length > 0`, 20000);
      await emitMenu(app, 'menu-export-pdf');
      return await printToFile(app, join(dir, `${name}.pdf`));
    } finally {
      await app.close();
    }
  }

  describe('a document wider than the paper', () => {
    const fenced = `${'f'.repeat(296)}FEN1`;
    const indented = `${'i'.repeat(296)}IND1`;
    const url = `https://example.com/${'q'.repeat(146)}END2`;
    const word = `${'w'.repeat(126)}END3`;
    const operators = '// != <= >= -> :: == && || =>';
    const markdown = [
      '# Wide',
      '',
      '```',
      fenced,
      '```',
      '',
      `    ${indented}`,
      '',
      `See ${url} here.`,
      '',
      '| a | b |',
      '|---|---|',
      `| ${word} | short |`,
      '',
      '```js',
      'return a // b != a ** b',
      operators,
      '```',
      '',
      `    ${operators}`,
      '',
      `Inline \`${operators}\` code.`,
      '',
    ].join('\n');
    let pdf;
    let text;

    before(async () => {
      assert.equal(url.length, 170);
      pdf = await exportDocument('wide', markdown);
      text = (await pageTexts(pdf)).join('');
    });

    test('holds every character of long code lines, addresses and table words, and the column beside them', () => {
      for (const whole of [fenced, indented, url, word]) assert.ok(printedInOrder(text, whole), `${whole.slice(-4)} printed whole`);
      assert.ok(text.split('\n').includes('short'), 'the second column, unbroken');
    });

    test('prints code as typed: no ligature takes the place of an operator', () => {
      const lines = text.split('\n');
      assert.ok(lines.includes('return a // b != a ** b'), 'the fenced line');
      assert.equal(text.split(operators).length - 1, 3, 'the operators in a fenced block, an indented block and inline');
    });

    test('draws it all inside the page, with no scroll bars', async () => {
      const words = await wordBoxes(pdf, 1);
      const outside = words.filter((w) => w.xMin < CONTENT_LEFT - 1 || w.xMax > CONTENT_RIGHT + 1);
      assert.deepEqual(outside.map((w) => w.text), [], 'words beyond the margins');

      const image = await pageImage(pdf, 1, join(dir, 'wide-page'));
      // The table's right border closes the second column inside the page.
      const short = words.find((w) => w.text === 'short');
      assert.ok(short, 'the second column printed');
      const y = (short.yMin + short.yMax) / 2;
      let border = Math.ceil(short.xMax) + 1;
      while (border < PAGE_WIDTH && near(image.at(border, y), WHITE)) border += 1;
      assert.ok(border <= CONTENT_RIGHT + 1, `the table's right border at ${border} pt`);
      for (let x = border + 3; x < PAGE_WIDTH; x += 1) {
        assert.ok(near(image.at(x, y), WHITE), `nothing right of the table, at ${x} pt: ${image.path}`);
      }

      // Inside each code block nothing is drawn but its text: a scroll bar would lie below it.
      for (const first of ['f', 'i']) {
        const lines = words.filter((w) => w.text.startsWith(first.repeat(20)));
        const rows = codeBlockRows(image, lines);
        assert.ok(rows.text > 0 && rows.blank > 0, `the ${first} block found: ${image.path}`);
        assert.deepEqual(rows.marked, [], `rows of the ${first} block with marks beside its text: ${image.path}`);
      }
    });
  });

  test('breaks pages after a heading\'s first lines and leaves three lines of a paragraph on each side', async () => {
    // Sections of one or two paragraphs of 8 to 90 words; each word names its paragraph.
    const paragraphs = [];
    const sections = [];
    for (let section = 1; section <= 9; section += 1) {
      sections.push(`## Section ${section}`);
      for (let n = 0; n < 1 + (section % 2); n += 1) {
        const id = paragraphs.length + 1;
        const words = Array.from({ length: 8 + ((id * 21 + section * 13) % 83) }, (_, i) => `p${id}w${i}`);
        paragraphs.push(words);
        sections.push(words.join(' '));
      }
    }
    const pages = (await pageTexts(await exportDocument('sections', sections.join('\n\n')))).map((page) =>
      page.split('\n').filter((line) => line.trim()),
    );
    assert.ok(pages.length >= 3, `${pages.length} pages`);
    const printed = pages.flat().join(' ').split(/\s+/).filter((w) => /^p\d+w\d+$/.test(w));
    assert.deepEqual(printed, paragraphs.flat(), 'every word, in order');

    const paragraphOf = (line) => /^p(\d+)w/.exec(line)?.[1];
    const faults = [];
    pages.forEach((lines, index) => {
      const last = lines.at(-1);
      if (last.startsWith('Section')) faults.push(`page ${index + 1} ends with the heading ${last}`);
      const next = pages[index + 1];
      const id = paragraphOf(last);
      if (!next || !id || paragraphOf(next[0]) !== id) return;
      const count = (page) => page.filter((line) => paragraphOf(line) === id).length;
      if (count(lines) < 3 || count(next) < 3) {
        faults.push(`paragraph ${id} split ${count(lines)}|${count(next)} over pages ${index + 1} and ${index + 2}`);
      }
    });
    assert.deepEqual(faults, []);
  });
});

/**
 * Whether `whole` is printed, broken over lines as may be: its pieces are words of `text`, in
 * order, among other words (a table's row prints its cells' lines in turn).
 */
function printedInOrder(text, whole) {
  let at = 0;
  for (const piece of text.split(/\s+/)) {
    if (piece && whole.startsWith(piece, at)) at += piece.length;
  }
  return at === whole.length;
}

/**
 * The pixel rows of the code block around `lines` (its words), from its top border to its
 * bottom border: how many hold its text, how many lie between, and those between that hold
 * anything but the block's background.
 */
function codeBlockRows(image, lines) {
  const isBackground = (x, y) => near(image.at(x, y), CODE_BACKGROUND, 4);
  const inside = Math.min(...lines.map((w) => w.xMin)) - 3;
  const middle = (lines[0].yMin + lines[0].yMax) / 2;
  const isText = (y) => lines.some((w) => y >= w.yMin - 1 && y <= w.yMax + 1);
  let [left, right] = [inside, Math.max(...lines.map((w) => w.xMax))];
  while (isBackground(left - 1, middle)) left -= 1;
  while (isBackground(right + 1, middle)) right += 1;
  // Up and down both inner sides: a scroll bar's thumb, which would stop one, never spans both.
  const extent = (x, step) => {
    let y = Math.round(middle);
    while (isBackground(x, y + step) || isText(y + step)) y += step;
    return y;
  };
  const top = Math.min(extent(inside, -1), extent(right - 3, -1));
  const bottom = Math.max(extent(inside, 1), extent(right - 3, 1));
  const rows = { text: 0, blank: 0, marked: [] };
  for (let y = top; y <= bottom; y += 1) {
    if (isText(y)) {
      rows.text += 1;
      continue;
    }
    rows.blank += 1;
    // Short of the rounded corners.
    for (let x = Math.ceil(left) + 6; x <= right - 6; x += 1) {
      if (!isBackground(x, y)) {
        rows.marked.push(y);
        break;
      }
    }
  }
  return rows;
}
