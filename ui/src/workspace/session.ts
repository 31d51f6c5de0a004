import { store } from '@/platform';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { applyWorkspace } from './applyWorkspace';
import { overlongText } from './recordBounds';
import { buildSnapshot } from './snapshot';

export const SESSION_KEY = 'workspace';
export const SESSION_SAVE_DELAY_MS = 500;
export const STORE_FILE = 'penwick-store.json';

/** Writes a snapshot of the stores, as they are once the store handle has come, to the session. */
export async function saveSession(): Promise<void> {
  try {
    const session = await store.load(STORE_FILE);
    await session.set(SESSION_KEY, buildSnapshot());
    await session.save();
  } catch {
    // The session is a convenience: a failed save is dropped without a word.
  }
}

/**
 * Applies the last session record, if there is one; failures stop it quietly. A record past the
 * bounds of one is not applied at all: the page starts with its defaults.
 */
export async function restoreSession(): Promise<void> {
  try {
    const session = await store.load(STORE_FILE);
    const record = await session.get<unknown>(SESSION_KEY);
    if (!record || overlongText(record) !== null) return;
    await applyWorkspace(record);
  } catch {
    // What was applied before the failure stays.
  }
}

/**
 * Saves the session once both stores have been quiet for SESSION_SAVE_DELAY_MS: every change
 * of either store restarts the one timer. Returns the function that stops it, dropping a
 * save that is still waiting.
 */
export function startSessionAutosave(save: () => unknown = saveSession): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const schedule = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      void save();
    }, SESSION_SAVE_DELAY_MS);
  };
  const unsubscribers = [useEditorStore.subscribe(schedule), useWorkspaceStore.subscribe(schedule)];
  return () => {
    clearTimeout(timer);
    for (const unsubscribe of unsubscribers) unsubscribe();
  };
}
