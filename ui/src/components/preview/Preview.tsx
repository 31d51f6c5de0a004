import { useLayoutEffect, useRef } from 'react';
import type { MouseEvent } from 'react';
import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { routeLink } from './linkRouting';
import { usePreviewRendering } from './usePreviewRendering';
import '@/styles/previewStyles.css';

interface PreviewProps {
  className?: string;
}

function handleLinkClick(event: MouseEvent<HTMLDivElement>): void {
  const target = event.target;
  const anchor = target instanceof Element ? target.closest('a') : null;
  if (!anchor) return;
  // Nothing in the preview may navigate the page: that would drop every tab's unsaved text.
  event.preventDefault();
  const address = anchor.getAttribute('href');
  if (!address) return;
  void routeLink(address, useWorkspaceStore.getState().tree);
}

// The web view's own answer to a middle click on a link is to follow it: the page cancels that
// and opens nothing.
function cancelLinkAuxClick(event: MouseEvent<HTMLDivElement>): void {
  const target = event.target;
  if (target instanceof Element && target.closest('a')) event.preventDefault();
}

/** The active document rendered on paper, with its own scroll offset per tab. */
export function Preview({ className = '' }: PreviewProps) {
  const content = useEditorStore((s) => selectActiveTab(s).content);
  const filePath = useEditorStore((s) => selectActiveTab(s).filePath);
  const activeTabId = useEditorStore((s) => s.activeTabId);
  const previewZoom = useEditorStore((s) => s.previewZoom);
  const visible = useEditorStore((s) => s.mode === 'preview');
  const containerRef = useRef<HTMLDivElement>(null);
  const contentRef = useRef<HTMLDivElement>(null);

  const restoreScroll = () => {
    const container = containerRef.current;
    if (container) container.scrollTop = selectActiveTab(useEditorStore.getState()).previewScrollTop;
  };

  usePreviewRendering(contentRef, content, filePath, visible, restoreScroll);

  // Shown again, the web view puts the scroller back where it last stood, which may have been
  // another tab's offset; a hidden one takes no offset at all.
  useLayoutEffect(restoreScroll, [activeTabId, visible]);

  const rememberScroll = () => {
    const container = containerRef.current;
    // A hidden scroller reads 0.
    if (container && visible) useEditorStore.getState().setPreviewScrollTop(container.scrollTop);
  };

  return (
    <div
      ref={containerRef}
      data-testid="preview-container"
      className={`h-full overflow-auto preview-desk ${className}`}
      onScroll={rememberScroll}
    >
      <div className="preview-paper mx-auto my-8" style={{ zoom: previewZoom / 100 }}>
        <div
          ref={contentRef}
          className="preview-content text-[var(--color-text)]"
          onClick={handleLinkClick}
          onAuxClick={cancelLinkAuxClick}
        />
      </div>
    </div>
  );
}
