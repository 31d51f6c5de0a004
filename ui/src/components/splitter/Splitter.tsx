import { useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';

export interface SplitterProps {
  /** Called with the horizontal pointer movement in pixels since the previous call. */
  onResize: (dx: number) => void;
}

export function Splitter({ onResize }: SplitterProps) {
  const [dragging, setDragging] = useState(false);
  const onResizeRef = useRef(onResize);
  onResizeRef.current = onResize;
  const endDragRef = useRef<(() => void) | null>(null);

  useEffect(() => () => endDragRef.current?.(), []);

  const startDrag = (event: ReactMouseEvent) => {
    event.preventDefault(); // no text selection starts
    endDragRef.current?.();
    let lastX = event.clientX;
    const move = (e: MouseEvent) => {
      onResizeRef.current(e.clientX - lastX);
      lastX = e.clientX;
    };
    const end = () => {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', end);
      endDragRef.current = null;
      setDragging(false);
    };
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', end);
    endDragRef.current = end;
    setDragging(true);
  };

  return (
    <>
      <div
        data-testid="splitter"
        onMouseDown={startDrag}
        className="w-1 shrink-0 cursor-col-resize bg-[var(--color-border)] hover:bg-[var(--color-accent)] transition-colors duration-150"
      />
      {dragging && (
        // Keeps the editor and the preview from taking the pointer while the panel is resized.
        <div data-testid="splitter-drag-layer" className="fixed inset-0 z-50 cursor-col-resize" />
      )}
    </>
  );
}
