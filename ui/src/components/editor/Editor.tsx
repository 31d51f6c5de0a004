import { Compartment, EditorSelection, EditorState, type TransactionSpec } from '@codemirror/state';
import { EditorView, type ViewUpdate } from '@codemirror/view';
import { forwardRef, useEffect, useImperativeHandle, useRef } from 'react';
import { isJsonPath } from '@/lib/paths';
import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { editorExtensions, languageFor, type EditorReports, type EditorSettings } from './extensions';
import { cursorOf, lineColumnOf, positionOf, restorePosition, topLinePosition } from './position';

/** What the editor's ref receives: the view mounted right now, or null between builds. */
export interface EditorHandle {
  readonly view: EditorView | null;
}

export interface EditorProps {
  className?: string;
}

interface MountedView {
  view: EditorView;
  language: Compartment;
  isJson: boolean;
  reports: EditorReports;
}

/** Reports an update to the store; returns the text it reported, if any. */
function reportUpdate(update: ViewUpdate, takingOver: boolean): string | null {
  const store = useEditorStore.getState();
  let text: string | null = null;
  if (update.docChanged && !takingOver) {
    text = update.state.doc.toString();
    store.setContent(text);
    store.setDirty(true);
  }
  if (update.selectionSet) store.setCursor(cursorOf(update.state));
  return text;
}

/**
 * A document that came into this tab in place (a file opened into the fresh tab, a workspace's
 * first file) gets a state of its own, as a rebuild would give it: its cursor and top line, no
 * undo step back to the text it replaced, and only the visible part parsed at once.
 */
function showOtherDocument(mounted: MountedView, content: string): void {
  const settings = currentSettings();
  mounted.isJson = settings.isJson;
  mounted.view.setState(documentState(content, settings, mounted.reports, mounted.language));
  const tab = selectActiveTab(useEditorStore.getState());
  restorePosition(mounted.view, tab.cursor, tab.scrollTop);
}

function documentState(content: string, settings: EditorSettings, reports: EditorReports, language: Compartment) {
  return EditorState.create({ doc: content, extensions: editorExtensions(settings, reports, language) });
}

/**
 * Replaces the whole text, keeping each end of the selection on its line and column (within the
 * new text): replaced whole, the old positions would all map to the start.
 */
function takeOverText(state: EditorState, content: string): TransactionSpec {
  const doc = state.toText(content);
  const place = (position: number) => positionOf(doc, lineColumnOf(state.doc, position));
  const { ranges, mainIndex } = state.selection;
  const selection = EditorSelection.create(
    ranges.map((r) => EditorSelection.range(place(r.anchor), place(r.head))),
    mainIndex,
  );
  return { changes: { from: 0, to: state.doc.length, insert: doc }, selection };
}

function reportScroll(view: EditorView): void {
  const store = useEditorStore.getState();
  // The library reports a scroll when the view is hidden as well, and a hidden scroller reads 0:
  // the tab keeps the top line it had while it was shown.
  if (store.mode !== 'editor') return;
  store.setScrollTop(topLinePosition(view));
}

function currentSettings(): EditorSettings {
  const { theme, fontSize } = useEditorStore.getState();
  const { wordWrap, lineNumbers } = useWorkspaceStore.getState();
  const isJson = isJsonPath(selectActiveTab(useEditorStore.getState()).filePath);
  return { isJson, theme, fontSize, wordWrap, lineNumbers };
}

export const Editor = forwardRef<EditorHandle, EditorProps>(function Editor({ className }, ref) {
  const hostRef = useRef<HTMLDivElement>(null);
  const mountedRef = useRef<MountedView | null>(null);
  // Set only while the editor itself writes the store's text into the view.
  const takingOverRef = useRef(false);
  // The view's text as last built, reported or taken over: spares comparing a large text on every
  // keystroke whose own report comes back from the store.
  const viewTextRef = useRef('');
  // The path of the document the view shows: a text arriving with another path is a new document.
  const viewPathRef = useRef<string | null>(null);

  useImperativeHandle(
    ref,
    () => ({
      get view() {
        return mountedRef.current?.view ?? null;
      },
    }),
    [],
  );

  const activeTabId = useEditorStore((s) => s.activeTabId);
  const theme = useEditorStore((s) => s.theme);
  const fontSize = useEditorStore((s) => s.fontSize);
  const wordWrap = useWorkspaceStore((s) => s.wordWrap);
  const lineNumbers = useWorkspaceStore((s) => s.lineNumbers);
  const content = useEditorStore((s) => selectActiveTab(s).content);
  const filePath = useEditorStore((s) => selectActiveTab(s).filePath);
  const isJson = isJsonPath(filePath);

  useEffect(() => {
    const host = hostRef.current;
    if (!host) return;
    const settings = currentSettings();
    const tab = selectActiveTab(useEditorStore.getState());
    const language = new Compartment();
    const reports: EditorReports = {
      onUpdate: (update: ViewUpdate) => {
        const reported = reportUpdate(update, takingOverRef.current);
        if (reported !== null) viewTextRef.current = reported;
      },
      onScroll: reportScroll,
    };
    const view = new EditorView({ state: documentState(tab.content, settings, reports, language), parent: host });
    mountedRef.current = { view, language, isJson: settings.isJson, reports };
    viewTextRef.current = tab.content;
    viewPathRef.current = tab.filePath;
    restorePosition(view, tab.cursor, tab.scrollTop);
    return () => {
      mountedRef.current = null;
      view.destroy();
    };
  }, [activeTabId, theme, fontSize, wordWrap, lineNumbers]);

  // Text that reached the store from elsewhere (a reload, a file opened into this tab).
  useEffect(() => {
    const isOtherDocument = filePath !== viewPathRef.current;
    viewPathRef.current = filePath;
    const mounted = mountedRef.current;
    if (!mounted || content === viewTextRef.current) return;
    viewTextRef.current = content;
    if (isOtherDocument) return showOtherDocument(mounted, content);
    const { view } = mounted;
    if (view.state.doc.toString() === content) return;
    takingOverRef.current = true;
    try {
      view.dispatch(takeOverText(view.state, content));
    } finally {
      takingOverRef.current = false;
    }
  }, [content, filePath]);

  // A new path on the same tab (opened in place, saved under another extension) switches the
  // language without a rebuild, so the undo history and the cursor stay.
  useEffect(() => {
    const mounted = mountedRef.current;
    if (!mounted || mounted.isJson === isJson) return;
    mounted.isJson = isJson;
    mounted.view.dispatch({ effects: mounted.language.reconfigure(languageFor(isJson)) });
  }, [isJson]);

  const classes = ['h-full overflow-hidden bg-[var(--color-editor-bg)]', className].filter(Boolean);
  return <div ref={hostRef} className={classes.join(' ')} data-testid="editor-container" />;
});
