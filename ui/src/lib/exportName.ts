import { basename } from './paths';

/** The name a document prints under: its file name without the last extension, or "Untitled". */
export function exportName(filePath: string | null): string {
  if (!filePath) return 'Untitled';
  const name = basename(filePath);
  const dot = name.lastIndexOf('.');
  // A leading dot starts a hidden file's name, not an extension: ".notes" stays whole.
  return dot > 0 ? name.slice(0, dot) : name;
}
