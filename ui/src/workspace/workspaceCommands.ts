import { dialog } from '@/platform';
import { reportFileFailure } from '@/services/failureReport';
import { fileService } from '@/services/fileService';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { applyWorkspace } from './applyWorkspace';
import { restoreSession } from './session';
import { buildSnapshot } from './snapshot';
import {
  DEFAULT_WORKSPACE_NAME,
  WORKSPACE_FILTER,
  serializeWorkspace,
  validateWorkspace,
} from './workspaceFile';

export interface WorkspaceCommands {
  restoreSession: () => Promise<void>;
  saveWorkspace: (path?: string) => Promise<void>;
  loadWorkspace: (path?: string) => Promise<void>;
}

async function askSavePath(): Promise<string | null> {
  const chosen = await dialog.save({ filters: [WORKSPACE_FILTER], defaultPath: DEFAULT_WORKSPACE_NAME });
  return typeof chosen === 'string' && chosen !== '' ? chosen : null;
}

async function askOpenPath(): Promise<string | null> {
  const chosen = await dialog.open({ multiple: false, directory: false, filters: [WORKSPACE_FILTER] });
  return typeof chosen === 'string' && chosen !== '' ? chosen : null;
}

/** Writes the workspace file: to `path`, else to the open workspace, else where the user picks. */
export async function saveWorkspace(path?: string): Promise<void> {
  const target = path || useWorkspaceStore.getState().workspacePath || (await askSavePath());
  if (!target) return;
  try {
    await fileService.saveFile(target, serializeWorkspace(buildSnapshot()));
  } catch (error) {
    reportFileFailure('save', target, error);
    throw error;
  }
  useWorkspaceStore.getState().setWorkspacePath(target);
}

async function readAndApply(target: string): Promise<void> {
  const text = await fileService.readFile(target);
  const record = validateWorkspace(JSON.parse(text));
  await applyWorkspace(record, target);
}

/**
 * Reads, checks and applies a workspace file; a file that fails any step changes nothing. A path
 * handed in is the caller's to report; a file the user picks here is reported here, with the same
 * message as a handed-over one.
 */
export async function loadWorkspace(path?: string): Promise<void> {
  if (path) return readAndApply(path);
  const target = await askOpenPath();
  if (!target) return;
  try {
    await readAndApply(target);
  } catch (error) {
    reportFileFailure('open', target, error);
    throw error;
  }
}

export const workspaceCommands: WorkspaceCommands = { restoreSession, saveWorkspace, loadWorkspace };
