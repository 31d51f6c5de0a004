import { dialog, readFile as readTextFile, renameFile, writeFile } from '@/platform';
import type { DialogFilter } from '@/platform';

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

export const DEFAULT_SAVE_NAME = 'untitled.md';

// Every failure below is the command's error text, passed on unchanged: callers decide what to show.

async function openFile(): Promise<OpenedFile | null> {
  const chosen = await dialog.open({ multiple: false, directory: false, filters: OPEN_FILTERS });
  if (typeof chosen !== 'string') return null;
  const content = await readTextFile(chosen);
  return { path: chosen, content };
}

async function saveFile(path: string, content: string): Promise<void> {
  await writeFile(path, content);
}

async function saveFileAs(content: string, defaultName?: string): Promise<string | null> {
  const chosen = await dialog.save({
    filters: SAVE_FILTERS,
    defaultPath: defaultName || DEFAULT_SAVE_NAME,
  });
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

export const fileService = { openFile, saveFile, saveFileAs, readFile, renameFileOnDisk };
