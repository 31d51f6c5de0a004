import { basename, dirname, pathSeparator } from './paths';

/** What a file row shows for its entry: the path's last segment, or "Untitled" for an empty path. */
export function displayName(path: string): string {
  return path === '' ? 'Untitled' : basename(path);
}

/**
 * The path a file row's rename field asks for: the typed name, trimmed, beside the old file and
 * joined with the old path's own separator. Null when there is nothing to rename (a blank name,
 * or the name the row already shows).
 */
export function renamedPath(oldPath: string, typedName: string): string | null {
  const name = typedName.trim();
  if (name === '' || name === displayName(oldPath)) return null;
  const folder = dirname(oldPath);
  return folder === '' ? name : `${folder}${pathSeparator(oldPath)}${name}`;
}
