import { basename } from './paths';

/**
 * The name a document prints under: its file name without the last extension, or "Untitled" for
 * an untitled document and for a name that is nothing but an extension (".md", ".notes").
 */
export function exportName(filePath: string | null): string {
  if (!filePath) return 'Untitled';
  const name = basename(filePath);
  const dot = name.lastIndexOf('.');
  const stem = dot >= 0 ? name.slice(0, dot) : name;
  return stem.trim() === '' ? 'Untitled' : stem;
}
