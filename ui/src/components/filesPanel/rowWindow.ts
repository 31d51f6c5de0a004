import type { ItemRange } from '@/hooks/useScrollWindow';
import type { FileNode, FolderNode, TreeNode } from '@/types';

// The files panel draws only the rows near the visible part of the tree area. Every row has the
// same height, so a row's place is its line: root entries in order, an expanded folder's files
// right after its own row. The rows left out are replaced by gaps of the same height, so the
// tree scrolls as if every row were there.

/** Lines [first, last) to draw. */
export type LineRange = ItemRange;

export type Gap = { kind: 'gap'; lines: number };
export type FileSlot = Gap | { kind: 'file'; node: FileNode };
export type RootSlot = FileSlot | { kind: 'folder'; node: FolderNode; children: FileSlot[] };

/** Rows drawn beyond each end of the visible part, so that a short scroll shows no blank. */
export const OVERSCAN = 10;

const linesOf = (node: TreeNode) => (node.type === 'folder' && node.expanded ? 1 + node.children.length : 1);

export const lineCount = (tree: readonly TreeNode[]) => tree.reduce((n, node) => n + linesOf(node), 0);

/** The line of the row of this id, or -1 when it is not drawn (unknown, or in a collapsed folder). */
export function lineOf(tree: readonly TreeNode[], id: string): number {
  let line = 0;
  for (const node of tree) {
    if (node.id === id) return line;
    if (node.type === 'folder' && node.expanded) {
      const at = node.children.findIndex((c) => c.id === id);
      if (at >= 0) return line + 1 + at;
    }
    line += linesOf(node);
  }
  return -1;
}

/** The lines in view for a scroll offset and a view height (pixels, rows of `rowHeight`), widened by OVERSCAN. */
export function visibleRange(scrollTop: number, viewHeight: number, rowHeight: number): LineRange {
  const first = Math.floor(scrollTop / rowHeight);
  const last = Math.ceil((scrollTop + viewHeight) / rowHeight);
  return { first: Math.max(0, first - OVERSCAN), last: last + OVERSCAN };
}

/** Appends a row to a list of slots, after the gap of the rows left out before it. */
function pushRow<T extends { kind: string }>(slots: (T | Gap)[], gap: number, row: T): number {
  if (gap > 0) slots.push({ kind: 'gap', lines: gap });
  slots.push(row);
  return 0;
}

function closeGap(slots: (Gap | { kind: string })[], gap: number): void {
  if (gap > 0) slots.push({ kind: 'gap', lines: gap });
}

/**
 * What to draw: the rows whose lines fall in `range`, and the rows in `pinned` wherever they stand
 * (the row being renamed, dragged or holding the focus must stay in the page). A folder is drawn,
 * its own row included, when any of its lines is.
 */
export function planRows(tree: readonly TreeNode[], range: LineRange, pinned: ReadonlySet<string>): RootSlot[] {
  const slots: RootSlot[] = [];
  const shows = (line: number, id: string) => (line >= range.first && line < range.last) || pinned.has(id);
  let line = 0;
  let gap = 0;
  for (const node of tree) {
    const size = linesOf(node);
    if (node.type === 'file') {
      if (shows(line, node.id)) gap = pushRow(slots, gap, { kind: 'file', node });
      else gap++;
    } else if (folderShows(node, line, size, range, pinned)) {
      gap = pushRow(slots, gap, { kind: 'folder', node, children: planChildren(node, line + 1, shows) });
    } else {
      gap += size;
    }
    line += size;
  }
  closeGap(slots, gap);
  return slots;
}

function folderShows(folder: FolderNode, line: number, size: number, range: LineRange, pinned: ReadonlySet<string>) {
  if (line < range.last && line + size > range.first) return true;
  return pinned.has(folder.id) || (folder.expanded && folder.children.some((c) => pinned.has(c.id)));
}

function planChildren(folder: FolderNode, firstLine: number, shows: (line: number, id: string) => boolean) {
  const slots: FileSlot[] = [];
  if (!folder.expanded) return slots;
  let gap = 0;
  folder.children.forEach((node, i) => {
    if (shows(firstLine + i, node.id)) gap = pushRow(slots, gap, { kind: 'file', node });
    else gap++;
  });
  closeGap(slots, gap);
  return slots;
}
