import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import type { BlockRendering } from '@/markdown/markdownRenderer';
import { emptyBlocks, patchBlocks } from './patchBlocks';
import { renderPreviewBlocks, startPreviewRendering } from './previewHtml';

// A hidden preview of a large document would hold the page for as long as the document takes to
// render, at start-up before the editor shows and again on every keystroke. It is brought up to
// date in short steps while the page is idle instead, and at once when it is shown; a small
// document renders at once either way.

export const previewDeferral = {
  /** Documents from this many characters on render in idle steps while the preview is hidden. */
  fromLength: 200_000,
  /** Quiet time after a new document before a hidden preview starts rendering it. */
  delayMs: 60,
  /**
   * Quiet time after an edit of the document it shows: longer, so that a pause between two keys
   * does not start a rendering that the next key then has to wait for.
   */
  editDelayMs: 400,
};
/** Script time one idle step may take. */
const STEP_BUDGET_MS = 12;

interface Pending {
  content: string;
  filePath: string | null;
  rendering: BlockRendering | null;
  timer: ReturnType<typeof setTimeout>;
}

/** Keeps `contentRef`'s element showing the rendering of `content`. */
export function usePreviewRendering(
  contentRef: RefObject<HTMLElement | null>,
  content: string,
  filePath: string | null,
  visible: boolean,
  /** Called after a rendering made in idle steps has been put in, to put the scroll offset back. */
  onIdleRenderingShown: () => void,
): void {
  const shown = useRef(emptyBlocks());
  const shownSource = useRef<{ content: string; filePath: string | null } | null>(null);
  const pending = useRef<Pending | null>(null);
  const onIdleRenderingShownRef = useRef(onIdleRenderingShown);
  onIdleRenderingShownRef.current = onIdleRenderingShown;

  const show = (blocks: string[], source: { content: string; filePath: string | null }) => {
    if (contentRef.current) shown.current = patchBlocks(contentRef.current, shown.current, blocks);
    shownSource.current = source;
  };

  const cancel = () => {
    if (pending.current) clearTimeout(pending.current.timer);
    pending.current = null;
  };

  useLayoutEffect(() => {
    const source = { content, filePath };
    const current = shownSource.current;
    if (current && current.content === content && current.filePath === filePath) return cancel();
    const waiting = pending.current;
    if (visible || content.length < previewDeferral.fromLength) {
      const sameSource = waiting?.rendering && waiting.content === content && waiting.filePath === filePath;
      const blocks = sameSource ? waiting.rendering!.finish() : renderPreviewBlocks(content, filePath);
      cancel();
      show(blocks, source);
      return;
    }
    if (waiting && waiting.content === content && waiting.filePath === filePath) return;
    cancel();
    const delay = current?.filePath === filePath ? previewDeferral.editDelayMs : previewDeferral.delayMs;
    const next: Pending = { content, filePath, rendering: null, timer: setTimeout(() => runStep(next), delay) };
    pending.current = next;

    function runStep(job: Pending): void {
      if (pending.current !== job) return;
      job.rendering ??= startPreviewRendering(job.content, job.filePath);
      const started = performance.now();
      while (!job.rendering.done && performance.now() - started < STEP_BUDGET_MS) job.rendering.step();
      if (!job.rendering.done) {
        job.timer = setTimeout(() => runStep(job), 0);
        return;
      }
      pending.current = null;
      show(job.rendering.finish(), { content: job.content, filePath: job.filePath });
      onIdleRenderingShownRef.current();
    }
  }, [content, filePath, visible]);

  useEffect(() => cancel, []);
}
