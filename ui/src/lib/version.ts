/** A version part as a number; NaN when it is not a decimal number or missing (empty reads as 0). */
function parsePart(part: string | undefined): number {
  if (part === undefined) return NaN;
  const trimmed = part.trim();
  if (trimmed === '') return 0;
  return /^[+-]?\d+$/.test(trimmed) ? Number(trimmed) : NaN;
}

function parseVersion(version: string): number[] {
  const parts = version.split('.');
  return [0, 1, 2].map((i) => parsePart(parts[i]));
}

/**
 * Whether version `a` is newer than `b`, comparing major, minor and patch as numbers.
 * A part that is no number equals nothing and is never greater.
 */
export function isNewerVersion(a: string, b: string): boolean {
  const pa = parseVersion(a);
  const pb = parseVersion(b);
  for (let i = 0; i < 3; i++) {
    if (pa[i] !== pb[i]) return pa[i] > pb[i];
  }
  return false;
}
