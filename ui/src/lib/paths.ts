/** The last path segment; backslashes count as separators. Empty when the path ends with one. */
export function basename(path: string): string {
  const normalized = path.replace(/\\/g, '/');
  return normalized.slice(normalized.lastIndexOf('/') + 1);
}

/** Everything before the last separator; empty when there is none or it is the first character. */
export function dirname(path: string): string {
  const last = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return last <= 0 ? '' : path.slice(0, last);
}

/** The separator a path uses: a backslash when it contains one, else "/". */
export function pathSeparator(path: string): string {
  return path.includes('\\') ? '\\' : '/';
}

export function isJsonPath(path: string | null): boolean {
  return path !== null && path.toLowerCase().endsWith('.json');
}
