// The benchmark document and the larger ones made from it at run time (copies of it end to end,
// in a temporary folder that is removed afterwards; never kept in the repository).
import { mkdtemp, readFile, rm, writeFile, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const LARGE = resolve(process.env.BENCH_DOC ?? join(repo, '../shared/bench/large.md'));

/** The first line of a plain paragraph after line `from` (0-based index), outside code fences. */
function paragraphLineFrom(lines, from) {
  let inFence = false;
  for (let i = 0; i < lines.length; i++) {
    if (/^\s*(```|~~~)/.test(lines[i])) inFence = !inFence;
    else if (i >= from && !inFence && /^[A-Za-z]/.test(lines[i]) && lines[i].length > 40 && lines[i - 1] === '') return i;
  }
  throw new Error('no paragraph line in the document');
}

/**
 * The documents of a run: `large` (a copy of the benchmark document), `fiveMb` and `hundredMb`,
 * and what the probes look for: the first line's text, a word of the last block, and the lines
 * (1-based) where typing goes, the first paragraph and one in the middle.
 */
export async function prepareDocuments() {
  const text = await readFile(LARGE, 'utf8');
  const lines = text.split('\n');
  const dir = await mkdtemp(join(tmpdir(), 'penwick-bench-docs-'));
  const copies = async (name, count) => {
    const path = join(dir, name);
    await writeFile(path, Array(count).fill(text.endsWith('\n') ? text : `${text}\n`).join('\n'));
    return path;
  };
  const large = join(dir, 'large.md');
  await copyFile(LARGE, large);
  const lastWords = text.trimEnd().split('\n').at(-1).match(/[A-Za-z]{4,}/g).at(-1);
  return {
    dir,
    text,
    large,
    fiveMb: await copies('five-mb.md', Math.ceil((5 * 1000 * 1000) / Buffer.byteLength(text))),
    hundredMb: await copies('hundred-mb.md', Math.ceil((100 * 1000 * 1000) / Buffer.byteLength(text))),
    firstLine: lines[0].replace(/^#+\s*/, ''),
    lastWords,
    topLine: paragraphLineFrom(lines, 0) + 1,
    middleLine: paragraphLineFrom(lines, lines.length >> 1) + 1,
    remove: () => rm(dir, { recursive: true, force: true }),
  };
}
