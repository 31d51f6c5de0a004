import { useEffect } from 'react';
import { startSessionAutosave } from '@/workspace/session';
import { workspaceCommands, type WorkspaceCommands } from '@/workspace/workspaceCommands';

export type { WorkspaceCommands } from '@/workspace/workspaceCommands';

/** Keeps the session saved while the frame is mounted and hands out the workspace commands. */
export function useWorkspace(): WorkspaceCommands {
  useEffect(() => startSessionAutosave(), []);
  return workspaceCommands;
}
