import { useLayoutEffect } from 'react';
import { useEditorStore } from '@/stores/editorStore';

/** Mirrors the store's theme into `data-theme` on the document element, which selects the colour tokens. */
export function useThemeAttribute(): void {
  const theme = useEditorStore((s) => s.theme);
  useLayoutEffect(() => {
    document.documentElement.setAttribute('data-theme', theme);
  }, [theme]);
}
