import markdownit from 'markdown-it';
import type { MarkdownIt, RendererRule, Token } from 'markdown-it';
import hljs from 'highlight.js';
import { convertFileSrc } from '@/platform';
import { dirname, pathSeparator } from '@/lib/paths';
import { highlightCached, turnHighlightGeneration } from './highlightCache';
import { installInlineCache } from './inlineCache';
import { normalizeSource, parseIncrementally } from './incrementalParse';
import type { ParsedDocument } from './incrementalParse';
import { startSlicedParse } from './slicedParse';
import type { SlicedParse } from './slicedParse';

function escapeCode(code: string): string {
  return code
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

function highlightUncached(code: string, language: string): string {
  if (language && hljs.getLanguage(language)) {
    try {
      const { value } = hljs.highlight(code, { language, ignoreIllegals: true });
      return `<pre class="hljs"><code>${value}</code></pre>`;
    } catch {
      // Falls through to the plain, escaped block.
    }
  }
  return `<pre class="hljs"><code>${escapeCode(code)}</code></pre>`;
}

/** Fenced code as HTML. The result starts with `<pre`, so the renderer adds no wrapper of its own. */
export function highlightCode(code: string, language: string): string {
  return highlightCached(code, language, highlightUncached);
}

/** The page's one Markdown renderer, shared by the preview and the PDF export. */
export const mdRenderer: MarkdownIt = markdownit('default', {
  html: false,
  breaks: false,
  linkify: true,
  typographer: true,
  highlight: highlightCode,
});
installInlineCache(mdRenderer);

const quotedImagePatterns = [/!\[([^\]]*)\]\(\s*'([^']*)'\s*\)/g, /!\[([^\]]*)\]\(\s*"([^"]*)"\s*\)/g];

/** Rewrites `![alt]('a b.png')` and `![alt]("x.png")` into destinations the renderer accepts. */
export function unquoteImagePaths(markdown: string): string {
  if (!markdown.includes('![')) return markdown;
  let text = markdown;
  for (const pattern of quotedImagePatterns) {
    text = text.replace(pattern, (_run, alt: string, quoted: string) => {
      const path = quoted.trim();
      return path.includes(' ') ? `![${alt}](<${path}>)` : `![${alt}](${path})`;
    });
  }
  return text;
}

const remotePrefixes = ['http://', 'https://', '//', 'data:'];

export function isLocalSource(source: string): boolean {
  return !remotePrefixes.some((prefix) => source.startsWith(prefix));
}

const absolutePath = /^(\/|[A-Za-z]:[/\\])/;

/** A local image source resolved against the folder of the document; absolute ones stay as they are. */
export function resolveImagePath(source: string, documentPath?: string | null): string {
  if (!isLocalSource(source) || absolutePath.test(source)) return source;
  if (!documentPath) return source;
  const folder = dirname(documentPath);
  const separator = pathSeparator(folder);
  return folder + separator + source.split('/').join(separator);
}

function decodeSource(source: string): string {
  try {
    return decodeURIComponent(source);
  } catch {
    return source;
  }
}

// Tokens are shared between renderings (see inlineCache), so the rule renders a copy.
function localImageRule(documentPath: string | null): RendererRule {
  return (tokens, idx, options, env, self) => {
    const image = tokens[idx];
    const copy: Token = Object.assign(Object.create(Object.getPrototypeOf(image)), image, {
      attrs: (image.attrs ?? []).map(([name, value]) => [name, value]),
    });
    const source = String(copy.attrGet('src') ?? '');
    if (isLocalSource(source)) {
      const path = resolveImagePath(decodeSource(source), documentPath);
      copy.attrSet('src', convertFileSrc(path, 'asset'));
    }
    copy.attrSet('alt', self.renderInlineAsText(image.children ?? [], options, env));
    return self.renderToken([copy], 0, options);
  };
}

let boundPath: string | null | undefined;
let renderedInline = new WeakMap<Token[], string>();
const renderInlineUncached = mdRenderer.renderer.renderInline.bind(mdRenderer.renderer);

// Inline runs reused from an earlier parse are the same arrays, so their HTML is too, as long as
// the image rule is bound to the same document path.
mdRenderer.renderer.renderInline = (tokens: Token[], options, env) => {
  let html = renderedInline.get(tokens);
  if (html === undefined) {
    html = renderInlineUncached(tokens, options, env);
    renderedInline.set(tokens, html);
  }
  return html;
};

/** Installs the local-image rule for this document, so the PDF export resolves images the same way. */
function bindDocumentPath(documentPath: string | null): void {
  mdRenderer.renderer.rules.image = localImageRule(documentPath);
  if (documentPath !== boundPath) renderedInline = new WeakMap();
  boundPath = documentPath;
}

bindDocumentPath(null);

/** Markdown as HTML, with local images pointed at their files on disk. */
export function renderMarkdown(markdown: string, documentPath: string | null): string {
  return renderMarkdownBlocks(markdown, documentPath).join('');
}

let lastParse: ParsedDocument | null = null;
let lastParsePath: string | null | undefined;

const renderBlock = (tokens: Token[]) => mdRenderer.renderer.render(tokens, mdRenderer.options, {});

/**
 * The same rendering as `renderMarkdown`, split at the document's top-level blocks: joined, the
 * pieces are exactly its output. Successive calls for one document path reuse the unchanged
 * blocks of the previous one, and the preview compares the pieces to patch only the blocks that
 * changed.
 */
export function renderMarkdownBlocks(markdown: string, documentPath: string | null): string[] {
  return startBlockRendering(markdown, documentPath).finish();
}

/** A rendering of `renderMarkdownBlocks` that can be made a step at a time. */
export interface BlockRendering {
  readonly done: boolean;
  /** Renders the next run of the document; does nothing once done. */
  step(): void;
  /** Renders what is left at once; the blocks `renderMarkdownBlocks` gives. */
  finish(): string[];
}

/** A parse made in one step, as a `SlicedParse`. */
function oneStep(text: string, parse: () => ParsedDocument): SlicedParse {
  let result: ParsedDocument | null = null;
  const finish = () => (result ??= parse());
  return {
    text,
    get done() {
      return result !== null;
    },
    step: () => void finish(),
    finish,
  };
}

/**
 * Starts rendering `markdown` as `renderMarkdownBlocks` does. A text that follows an earlier one
 * of the same document is one incremental step; a new document is parsed a run of lines per step.
 * Nothing else may render between the steps of one rendering.
 */
export function startBlockRendering(markdown: string, documentPath: string | null): BlockRendering {
  turnHighlightGeneration();
  const text = normalizeSource(unquoteImagePaths(markdown));
  const previous = documentPath === lastParsePath ? lastParse : null;
  const parse =
    previous && !previous.hasReferences
      ? oneStep(text, () => parseIncrementally(mdRenderer, previous, text, renderBlock))
      : startSlicedParse(mdRenderer, text, renderBlock);
  let blocks: string[] | null = null;
  const settle = () => {
    if (!parse.done || blocks) return;
    lastParse = parse.finish();
    lastParsePath = documentPath;
    blocks = lastParse.blocks.map((block) => block.html);
  };
  return {
    get done() {
      return blocks !== null;
    },
    step() {
      bindDocumentPath(documentPath);
      parse.step();
      settle();
    },
    finish() {
      bindDocumentPath(documentPath);
      parse.finish();
      settle();
      return blocks!;
    },
  };
}
