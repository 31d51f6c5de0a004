import { useEffect, useLayoutEffect, useRef } from 'react';
import { giveFocusBack, releasePane } from '@/commands/focusKeeping';
import { Editor, type EditorHandle } from '@/components/editor/Editor';
import { Preview } from '@/components/preview/Preview';
import { useEditorStore } from '@/stores/editorStore';

export interface EditorAreaProps {
  className?: string;
  /** Receives the editor's current handle after every render (null until the editor has mounted). */
  onEditorRef: (handle: EditorHandle | null) => void;
}

export function EditorArea({ className, onEditorRef }: EditorAreaProps) {
  const mode = useEditorStore((s) => s.mode);
  const editorRef = useRef<EditorHandle | null>(null);
  const editorPaneRef = useRef<HTMLDivElement>(null);
  // What had the keyboard in the editor pane when the preview took its place.
  const focusInEditor = useRef<HTMLElement | null>(null);

  useEffect(() => {
    onEditorRef(editorRef.current);
  });

  // Before the next key: the hidden editor keeps neither the focus nor the selection, and gets
  // them back when it is shown again.
  useLayoutEffect(() => {
    const pane = editorPaneRef.current;
    if (!pane) return;
    if (mode === 'preview') {
      focusInEditor.current = releasePane(pane);
    } else {
      giveFocusBack(focusInEditor.current);
      focusInEditor.current = null;
    }
  }, [mode]);

  // Both panes stay mounted so switching the mode keeps the editor's view, cursor and history.
  const paneClass = (paneMode: typeof mode) =>
    `absolute inset-0 ${mode === paneMode ? 'block' : 'hidden'}`;

  return (
    <div className={`relative flex flex-col overflow-hidden ${className ?? ''}`}>
      <div ref={editorPaneRef} data-testid="editor-pane" className={paneClass('editor')}>
        <Editor ref={editorRef} className="h-full" />
      </div>
      <div data-testid="preview-pane" className={paneClass('preview')}>
        <Preview className="h-full" />
      </div>
    </div>
  );
}
