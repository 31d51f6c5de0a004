import { renderMarkdownBlocks } from '@/markdown/markdownRenderer';
import { isJsonPath } from '@/lib/paths';

function formatJson(content: string): string {
  try {
    return JSON.stringify(JSON.parse(content), null, 2);
  } catch {
    return content;
  }
}

/** The preview's rendering of a document, as top-level blocks: JSON as one highlighted block. */
export function renderPreviewBlocks(content: string, filePath: string | null): string[] {
  if (isJsonPath(filePath)) {
    return renderMarkdownBlocks('```json\n' + formatJson(content) + '\n```', filePath);
  }
  return renderMarkdownBlocks(content, filePath);
}
