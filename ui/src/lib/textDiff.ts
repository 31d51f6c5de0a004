// Typing changes one spot of a long text: compare in large steps first, then in smaller ones.
const FIRST_STEP = 4096;

/** The number of leading characters `a` and `b` share. */
export function commonPrefixLength(a: string, b: string): number {
  const max = Math.min(a.length, b.length);
  let n = 0;
  for (let step = FIRST_STEP; step >= 1; step >>= 4) {
    while (n + step <= max && a.slice(n, n + step) === b.slice(n, n + step)) n += step;
  }
  return n;
}

/** The number of trailing characters `a` and `b` share outside their first `prefix` characters. */
export function commonSuffixLength(a: string, b: string, prefix: number): number {
  const max = Math.min(a.length, b.length) - prefix;
  let n = 0;
  for (let step = FIRST_STEP; step >= 1; step >>= 4) {
    while (n + step <= max && a.slice(a.length - n - step, a.length - n) === b.slice(b.length - n - step, b.length - n)) {
      n += step;
    }
  }
  return n;
}
