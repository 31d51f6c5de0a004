import { useEffect } from 'react';
import { appWindow } from '@/platform';
import { windowTitle } from '@/lib/windowTitle';
import { selectActiveTab, useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';

/** Keeps the title of window "main" in step with the active document and the open workspace. */
export function useWindowTitle(): void {
  const filePath = useEditorStore((s) => selectActiveTab(s).filePath);
  const isDirty = useEditorStore((s) => selectActiveTab(s).isDirty);
  const workspacePath = useWorkspaceStore((s) => s.workspacePath);

  useEffect(() => {
    const title = windowTitle({ workspacePath, filePath, isDirty });
    // The previous title simply stays when the shell cannot set it.
    appWindow.setTitle(title).catch(() => {});
  }, [workspacePath, filePath, isDirty]);
}
