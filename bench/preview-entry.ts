// The preview's own rendering pieces, bundled alone so they can be timed in the app's page
// next to markdown-it + highlight.js alone.
import { renderMarkdownBlocks } from '@/markdown/markdownRenderer';
import { emptyBlocks, patchBlocks } from '@/components/preview/patchBlocks';
import type { RenderedBlocks } from '@/components/preview/patchBlocks';

let shown: RenderedBlocks = emptyBlocks();

/** Renders into `host` as the preview does; returns the milliseconds of rendering and patching. */
export function show(host: Element, text: string, path: string | null): { render: number; patch: number } {
  const start = performance.now();
  const blocks = renderMarkdownBlocks(text, path);
  const rendered = performance.now();
  shown = patchBlocks(host, shown, blocks);
  return { render: rendered - start, patch: performance.now() - rendered };
}

export function reset(): void {
  shown = emptyBlocks();
}
