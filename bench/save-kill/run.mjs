// Kill -9 in the middle of saving: the saved file must always be one whole version, never torn,
// empty or missing. Two rounds of rounds: a loop of atomic_write (the shell's own saver, built
// here) killed at random moments, then the real app saving through its bridge, killed the same
// way. Prints the counts; exits 1 when any file was found torn.
// Run it through scripts/bench.sh (the app rounds need a display and a session bus), or alone:
// node bench/save-kill/run.mjs (set SAVE_KILL_APP_ROUNDS=0 to skip the app).
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const LOOP_ROUNDS = Number(process.env.SAVE_KILL_ROUNDS ?? 300);
const APP_ROUNDS = Number(process.env.SAVE_KILL_APP_ROUNDS ?? 10);
const BYTES = Number(process.env.SAVE_KILL_BYTES ?? 1 << 20);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// "whole n" for a complete version, else what is wrong with the text.
function judge(text) {
  if (text === null) return 'missing';
  if (text.length === 0) return 'empty';
  const end = /\|end (\d+)\n$/.exec(text);
  if (!end) return 'torn (no end mark)';
  const mark = `${end[1]}:`;
  const body = text.slice(0, end.index);
  for (let i = 0; i < body.length; i += mark.length) {
    if (body.slice(i, i + mark.length) !== mark.slice(0, Math.min(mark.length, body.length - i))) {
      return `torn (version ${end[1]} mixed with another at byte ${i})`;
    }
  }
  return `whole ${end[1]}`;
}

async function readOrNull(path) {
  try {
    return await readFile(path, 'utf8');
  } catch {
    return null;
  }
}

async function leftovers(dir, name) {
  return (await readdir(dir)).filter((f) => f !== name).length;
}

async function buildLoop(dir) {
  const src = join(repo, 'shell/src');
  const out = join(dir, 'save_loop');
  await run('g++', ['-std=c++20', '-O2', `-I${src}`, join(here, 'save_loop.cpp'),
    ...['atomic_write.cpp', 'os_error.cpp', 'random_token.cpp'].map((f) => join(src, f)), '-o', out]);
  return out;
}

async function loopRounds(dir) {
  const loop = await buildLoop(dir);
  const work = join(dir, 'loop');
  await run('mkdir', ['-p', work]);
  const path = join(work, 'doc.md');
  // A version on disk before the first kill: from then on a missing file is a fault.
  await writeFile(path, judgeable(0));
  const verdicts = {};
  for (let round = 0; round < LOOP_ROUNDS; round++) {
    const child = spawn(loop, [path, String(BYTES)], { stdio: 'ignore' });
    await sleep(5 + Math.random() * 60);
    child.kill('SIGKILL');
    await new Promise((r) => child.once('exit', r));
    const verdict = judge(await readOrNull(path)).replace(/^whole \d+$/, 'whole');
    verdicts[verdict] = (verdicts[verdict] ?? 0) + 1;
  }
  // A kill in the middle of a save leaves its temporary file: nothing runs on SIGKILL.
  return { rounds: LOOP_ROUNDS, verdicts, temporaryFilesLeft: await leftovers(work, 'doc.md') };
}

async function appRounds(dir) {
  const { launchApp } = await import('../../e2e/harness.mjs');
  const path = join(dir, 'app-doc.md');
  await writeFile(path, judgeable(0));
  const verdicts = {};
  for (let round = 0; round < APP_ROUNDS; round++) {
    const app = await launchApp();
    try {
      await app.installInvoke();
      await app.executeScript(`
        const [path, bytes] = arguments;
        (async () => {
          for (let n = 1; ; n++) {
            const mark = n + ':';
            const content = mark.repeat(Math.ceil(bytes / mark.length)).slice(0, bytes) + '|end ' + n + '\\n';
            const r = await window.__e2eInvoke('write_file', { path, content });
            if (!r.ok) { window.__saveError = r.error; return; }
            window.__saved = n;
          }
        })();`, [path, BYTES]);
      await app.waitFor('window.__saved >= 2 || window.__saveError');
      await sleep(Math.random() * 200);
      process.kill(await app.appPid(), 'SIGKILL');
    } finally {
      await app.close().catch(() => {});
    }
    const verdict = judge(await readOrNull(path)).replace(/^whole \d+$/, 'whole');
    verdicts[verdict] = (verdicts[verdict] ?? 0) + 1;
  }
  return { rounds: APP_ROUNDS, verdicts };
}

// A whole version as save_loop.cpp and the page script write it.
function judgeable(n) {
  const mark = `${n}:`;
  return mark.repeat(Math.ceil(BYTES / mark.length)).slice(0, BYTES) + `|end ${n}\n`;
}

const dir = await mkdtemp(join(tmpdir(), 'penwick-save-kill-'));
try {
  const loop = await loopRounds(dir);
  console.log('atomic_write loop killed with SIGKILL:', JSON.stringify(loop));
  let app = { rounds: 0, verdicts: {} };
  if (APP_ROUNDS > 0) {
    app = await appRounds(dir);
    console.log('the app saving through its bridge, killed with SIGKILL:', JSON.stringify(app));
  }
  const bad = [loop, app].some((r) => Object.keys(r.verdicts).some((v) => v !== 'whole'));
  process.exitCode = bad ? 1 : 0;
} finally {
  await rm(dir, { recursive: true, force: true });
}
