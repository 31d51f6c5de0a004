// What a workspace record may hold. Nobody types a name of thousands of characters, and no path
// is longer than the system allows; a record past these bounds was not made by this editor, and
// showing it (a tree row, a message, the session written again) would freeze the page for minutes.

/** The longest path a tree entry may name: the system's limit for one (PATH_MAX), in bytes of UTF-8. */
export const MAX_PATH_BYTES = 4096;
/** The longest name, id or other text a record may hold, in characters (UTF-16 units). */
export const MAX_TEXT_LENGTH = 4096;

/** Whether `text` takes more than `limit` bytes in UTF-8; a long text is not encoded at all. */
function utf8LongerThan(text: string, limit: number): boolean {
  return text.length > limit || new TextEncoder().encode(text).length > limit;
}

type Json = Record<string, unknown>;
const isObject = (value: unknown): value is Json => typeof value === 'object' && value !== null;

/** Where a member sits, as a path of the record: tree[2].children[0].path. */
const memberAt = (at: string, key: string | number) => (typeof key === 'number' ? `${at}[${key}]` : `${at}.${key}`);

/** The tree's file entries: their `path` carries the path bound instead of the text bound. */
function fileEntries(record: Json): Set<unknown> {
  const holders = new Set<unknown>();
  if (!Array.isArray(record.tree)) return holders;
  for (const entry of record.tree) {
    if (!isObject(entry)) continue;
    if (entry.type === 'file') holders.add(entry);
    if (entry.type === 'folder' && Array.isArray(entry.children)) {
      for (const child of entry.children) if (isObject(child) && child.type === 'file') holders.add(child);
    }
  }
  return holders;
}

/**
 * What the record holds past its bounds, the first in the order of the text ("tree[0].name is
 * longer than 4096 characters"), or null when every text is within them. Member names count
 * as texts too.
 */
export function overlongText(record: unknown): string | null {
  if (!isObject(record)) return null;
  const files = fileEntries(record);
  const pending: [value: unknown, at: string, isPath: boolean][] = [[record, '', false]];
  while (pending.length > 0) {
    const [value, at, isPath] = pending.pop()!;
    if (typeof value === 'string') {
      if (isPath && utf8LongerThan(value, MAX_PATH_BYTES)) {
        return `${at} is longer than ${MAX_PATH_BYTES} bytes, the system's limit for a path`;
      }
      if (!isPath && value.length > MAX_TEXT_LENGTH) return `${at} is longer than ${MAX_TEXT_LENGTH} characters`;
      continue;
    }
    if (!isObject(value)) continue;
    const keys = Object.keys(value);
    const long = keys.find((key) => key.length > MAX_TEXT_LENGTH);
    if (long !== undefined) return `a member name in ${at || 'the record'} is longer than ${MAX_TEXT_LENGTH} characters`;
    const holdsPath = files.has(value);
    const members: [unknown, string, boolean][] = Array.isArray(value)
      ? value.map((item, i) => [item, memberAt(at, i), false])
      : keys.map((key) => [value[key], at ? memberAt(at, key) : key, holdsPath && key === 'path']);
    for (let i = members.length - 1; i >= 0; i--) pending.push(members[i]);
  }
  return null;
}
