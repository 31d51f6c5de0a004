import { renderMarkdownBlocks, startBlockRendering, type BlockRendering } from '@/markdown/markdownRenderer';
import { isJsonPath } from '@/lib/paths';

function formatJson(content: string): string {
  try {
    return JSON.stringify(JSON.parse(content), null, 2);
  } catch {
    return content;
  }
}

/** A code fence longer than any run of backticks in `code`, so that no line of it can close the block. */
function fenceFor(code: string): string {
  const longest = Math.max(0, ...(code.match(/`+/g) ?? []).map((run) => run.length));
  return '`'.repeat(Math.max(3, longest + 1));
}

/** The Markdown the preview renders for a document: JSON as one highlighted block. */
function previewSource(content: string, filePath: string | null): string {
  if (!isJsonPath(filePath)) return content;
  const json = formatJson(content);
  const fence = fenceFor(json);
  return `${fence}json\n${json}\n${fence}`;
}

/** The preview's rendering of a document, as top-level blocks. */
export function renderPreviewBlocks(content: string, filePath: string | null): string[] {
  return renderMarkdownBlocks(previewSource(content, filePath), filePath);
}

/** The same rendering, to be made a step at a time. */
export function startPreviewRendering(content: string, filePath: string | null): BlockRendering {
  return startBlockRendering(previewSource(content, filePath), filePath);
}
