// Replacing the whole markup of a large document on every keystroke makes the web view parse and
// lay out all of it again. The rendering comes as top-level blocks; only the run of blocks between
// the unchanged head and the unchanged tail is put in anew, so the markup ends up exactly as if it
// had been replaced whole.

export interface RenderedBlocks {
  html: string[];
  /** The nodes each block's markup produced, in order. */
  nodes: Node[][];
}

export const emptyBlocks = (): RenderedBlocks => ({ html: [], nodes: [] });

function commonHead(a: string[], b: string[]): number {
  const max = Math.min(a.length, b.length);
  let n = 0;
  while (n < max && a[n] === b[n]) n++;
  return n;
}

function commonTail(a: string[], b: string[], head: number): number {
  const max = Math.min(a.length, b.length) - head;
  let n = 0;
  while (n < max && a[a.length - 1 - n] === b[b.length - 1 - n]) n++;
  return n;
}

function parseBlock(html: string, doc: Document): Node[] {
  const template = doc.createElement('template');
  template.innerHTML = html;
  return [...template.content.childNodes];
}

// One parse for the whole run, split at comments placed between the blocks (the renderer never
// emits comments: raw HTML in a document is shown as text). A block whose markup would swallow
// a separator makes the run fall back to one parse per block.
function parseBlocks(blocks: string[], doc: Document): Node[][] {
  if (blocks.length < 2) return blocks.map((html) => parseBlock(html, doc));
  const template = doc.createElement('template');
  template.innerHTML = blocks.join('<!---->');
  const parsed: Node[][] = [[]];
  for (const node of [...template.content.childNodes]) {
    if (node.nodeType === Node.COMMENT_NODE) parsed.push([]);
    else parsed[parsed.length - 1].push(node);
  }
  if (parsed.length !== blocks.length) return blocks.map((html) => parseBlock(html, doc));
  return parsed;
}

/** Brings `container` from the `previous` blocks to `next`; returns what it now shows. */
export function patchBlocks(container: Element, previous: RenderedBlocks, next: string[]): RenderedBlocks {
  const head = commonHead(previous.html, next);
  const tail = commonTail(previous.html, next, head);
  const oldEnd = previous.html.length - tail;
  for (const nodes of previous.nodes.slice(head, oldEnd)) {
    for (const node of nodes) node.parentNode?.removeChild(node);
  }
  const before = previous.nodes.slice(oldEnd).flat()[0] ?? null;
  const inserted = parseBlocks(next.slice(head, next.length - tail), container.ownerDocument);
  const fragment = container.ownerDocument.createDocumentFragment();
  for (const nodes of inserted) fragment.append(...nodes);
  container.insertBefore(fragment, before);
  return {
    html: next,
    nodes: [...previous.nodes.slice(0, head), ...inserted, ...previous.nodes.slice(oldEnd)],
  };
}
