import { renderMarkdownBlocks, startBlockRendering, type BlockRendering } from '@/markdown/markdownRenderer';
import { isJsonPath } from '@/lib/paths';

function formatJson(content: string): string {
  try {
    return JSON.stringify(JSON.parse(content), null, 2);
  } catch {
    return content;
  }
}

/** The Markdown the preview renders for a document: JSON as one highlighted block. */
function previewSource(content: string, filePath: string | null): string {
  return isJsonPath(filePath) ? '```json\n' + formatJson(content) + '\n```' : content;
}

/** The preview's rendering of a document, as top-level blocks. */
export function renderPreviewBlocks(content: string, filePath: string | null): string[] {
  return renderMarkdownBlocks(previewSource(content, filePath), filePath);
}

/** The same rendering, to be made a step at a time. */
export function startPreviewRendering(content: string, filePath: string | null): BlockRendering {
  return startBlockRendering(previewSource(content, filePath), filePath);
}
