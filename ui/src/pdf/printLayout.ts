// Print-only changes to the rendered document, for what WebKit's print layout does not do by
// itself. It keeps an element with break-inside: avoid on one page, but ignores break-after:
// avoid, and it drops widows when a paragraph is too short to honour both orphans and widows.
// Nothing here changes the text: elements are only grouped or wrapped.

export const PRINT_KEEP_CLASS = 'print-keep';
export const PRINT_LONG_WORD_CLASS = 'print-long-word';

/** About how many characters of body text one printed line holds (A4, 15 mm margins, 11pt). */
const LINE_CHARS = 80;
/**
 * A paragraph needs six lines to leave three on each side of a page break. Up to this many
 * characters it may have fewer, even in a narrow font, so it is kept on one page.
 */
const SHORT_PARAGRAPH_CHARS = 600;
/** A table cell's side paddings and border, in characters. */
const CELL_PADDING_CHARS = 2;

const isHeading = (element: Element) => /^H[1-6]$/.test(element.tagName);

/** A heading, with the headings straight after it, goes to the page of the block that follows. */
function keepHeadingsWithNextBlock(main: HTMLElement): void {
  let element = main.firstElementChild;
  while (element) {
    if (!isHeading(element)) {
      element = element.nextElementSibling;
      continue;
    }
    let last: Element | null = element;
    while (last && isHeading(last)) last = last.nextElementSibling;
    if (!last) return;
    const keep = document.createElement('div');
    keep.className = PRINT_KEEP_CLASS;
    element.before(keep);
    // The line breaks between the blocks go along, so that the text stays as it was.
    while (keep.nextSibling !== last) keep.append(keep.nextSibling!);
    keep.append(last);
    element = keep.nextElementSibling;
  }
}

function keepShortParagraphsWhole(main: HTMLElement): void {
  for (const paragraph of main.querySelectorAll('p')) {
    if ((paragraph.textContent ?? '').length <= SHORT_PARAGRAPH_CHARS) paragraph.classList.add(PRINT_KEEP_CLASS);
  }
}

function textNodesOf(root: Element): Text[] {
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const nodes: Text[] = [];
  while (walker.nextNode()) nodes.push(walker.currentNode as Text);
  return nodes;
}

function wrapLongWords(node: Text, longWord: RegExp): void {
  const parts = node.data.split(longWord);
  if (parts.length === 1) return;
  const pieces = parts.map((part, index) => {
    if (index % 2 === 0) return part;
    const span = document.createElement('span');
    span.className = PRINT_LONG_WORD_CLASS;
    span.textContent = part;
    return span;
  });
  node.replaceWith(...pieces.filter((piece) => piece !== ''));
}

/**
 * A table is as wide as its longest words, and a word that may break anywhere makes its whole
 * column narrow. So only the words longer than a column's share of the line may break: the table
 * fits the page, and its other words stay whole.
 */
function letLongWordsBreakInTables(main: HTMLElement): void {
  for (const table of main.querySelectorAll('table')) {
    const columns = Math.max(1, ...Array.from(table.rows, (row) => row.cells.length));
    const share = Math.max(4, Math.floor(LINE_CHARS / columns) - CELL_PADDING_CHARS);
    const longWord = new RegExp(`(\\S{${share + 1},})`);
    for (const cell of table.querySelectorAll('th, td')) {
      for (const node of textNodesOf(cell)) wrapLongWords(node, longWord);
    }
  }
}

/** Prepares the print container's `main` element for paper; see the notes above. */
export function layOutForPrint(main: HTMLElement): void {
  keepHeadingsWithNextBlock(main);
  keepShortParagraphsWhole(main);
  letLongWordsBreakInTables(main);
}
