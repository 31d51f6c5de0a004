import { useEditorStore, ZOOM_MAX, ZOOM_MIN } from '@/stores/editorStore';

export const ZOOM_STEP = 10;

export function ZoomControl() {
  const zoom = useEditorStore((s) => s.previewZoom);
  const setPreviewZoom = useEditorStore((s) => s.setPreviewZoom);
  return (
    <div data-testid="zoom-control" className="flex items-center gap-2">
      <input
        type="range"
        data-testid="zoom-slider"
        aria-label="Preview zoom"
        min={ZOOM_MIN}
        max={ZOOM_MAX}
        step={ZOOM_STEP}
        value={zoom}
        onChange={(e) => setPreviewZoom(Number(e.target.value))}
        className="w-20 h-1 cursor-pointer accent-[var(--color-accent)]"
      />
      <button
        type="button"
        data-testid="zoom-label"
        title="Reset zoom to 100%"
        onClick={() => setPreviewZoom(100)}
        className="tabular-nums transition-colors hover:text-[var(--color-text)]"
      >
        {zoom}%
      </button>
    </div>
  );
}
