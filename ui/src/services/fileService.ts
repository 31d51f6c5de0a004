import { dialog, readFile as readTextFile, renameFile, writeFile } from '@/platform';
import type { DialogFilter } from '@/platform';

/** The name the save dialog proposes for a new document. */
export const DEFAULT_DOCUMENT_NAME = 'untitled.md';
export const DEFAULT_JSON_NAME = 'untitled.json';

export interface OpenedFile {
  path: string;
  content: string;
}

export type FileDialogFilter = DialogFilter;

export const OPEN_FILTERS: FileDialogFilter[] = [
  { name: 'Markdown', extensions: ['md', 'markdown', 'txt'] },
  { name: 'JSON', extensions: ['json'] },
];

export const SAVE_FILTERS: FileDialogFilter[] = [
  { name: 'Markdown', extensions: ['md'] },
  { name: 'JSON', extensions: ['json'] },
];

/** What a file command's failure says: the shell's error text, whatever shape it arrived in. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

/** True when a read failed because nothing is at the path (not because the file is unreadable). */
export function isMissingFileError(error: unknown): boolean {
  return /\(os error 2\)$/.test(errorText(error));
}

/** True when the shell refused a read because the file is past its size limit. */
export function isTooLargeError(error: unknown): boolean {
  return errorText(error).startsWith('File too large to open');
}

// Every failure below is the command's error text, passed on unchanged: callers decide what to show.

/** Asks for one existing document; null when the user cancels. */
async function chooseOpenPath(): Promise<string | null> {
  const chosen = await dialog.open({ multiple: false, directory: false, filters: OPEN_FILTERS });
  return typeof chosen === 'string' ? chosen : null;
}

/** Asks where to save a document; null when the user cancels. */
async function chooseSavePath(defaultName?: string): Promise<string | null> {
  const chosen = await dialog.save({ filters: SAVE_FILTERS, defaultPath: defaultName || DEFAULT_DOCUMENT_NAME });
  return chosen || null;
}

async function openFile(): Promise<OpenedFile | null> {
  const chosen = await chooseOpenPath();
  if (chosen === null) return null;
  const content = await readTextFile(chosen);
  return { path: chosen, content };
}

async function saveFile(path: string, content: string): Promise<void> {
  await writeFile(path, content);
}

async function saveFileAs(content: string, defaultName?: string): Promise<string | null> {
  const chosen = await chooseSavePath(defaultName);
  if (!chosen) return null;
  await writeFile(chosen, content);
  return chosen;
}

function readFile(path: string): Promise<string> {
  return readTextFile(path);
}

async function renameFileOnDisk(oldPath: string, newPath: string): Promise<void> {
  await renameFile(oldPath, newPath);
}

export const fileService = {
  chooseOpenPath,
  chooseSavePath,
  openFile,
  saveFile,
  saveFileAs,
  readFile,
  renameFileOnDisk,
};
