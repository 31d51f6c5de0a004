// The bridge's figures: start of the executable to the page's first script, and read_file /
// write_file of a 10 MB document through the bridge against a raw read and write in C++.
// Run it through scripts/bench.sh (a display and a session bus are needed).
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launchApp } from '../../e2e/harness.mjs';

const run = promisify(execFile);
const RUNS = Number(process.env.BENCH_RUNS ?? 7);
const SIZE = 10 * 1000 * 1000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const fmt = (ms) => `${ms.toFixed(1)} ms`;

// The process's start in wall-clock milliseconds: its start in clock ticks since boot, against
// the uptime read together with the wall clock (both in 10 ms steps).
async function processStartEpochMs(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
  const ticks = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
  const { stdout: hz } = await run('getconf', ['CLK_TCK']);
  const now = Date.now();
  const uptimeSeconds = Number((await readFile('/proc/uptime', 'utf8')).split(' ')[0]);
  return now - uptimeSeconds * 1000 + (ticks / Number(hz)) * 1000;
}

// The page's own module script runs when parsing ends, at the document's interactive point.
async function startupMs() {
  const app = await launchApp();
  try {
    const pid = await app.appPid();
    const firstScript = await app.executeScript(
      `const nav = performance.getEntriesByType('navigation')[0];
       return performance.timeOrigin + nav.domInteractive;`);
    return firstScript - (await processStartEpochMs(pid));
  } finally {
    await app.close();
  }
}

function documentText() {
  const line = 'Ein Absatz mit Umlauten äöü, Zeichen — “Anführung” und Code `x = 1`;\n';
  return line.repeat(Math.ceil(SIZE / Buffer.byteLength(line))).slice(0, SIZE);
}

// Page-side times of the calls as ui/src/platform/bridge.ts makes them, through the shell's
// bridge script (a message of 1 MiB or more is posted to the shell's scheme).
async function bridgeTimes(app, path) {
  await app.installInvoke();
  return app.executeAsyncScript(
    `const [path, runs, size, done] = arguments;
     const line = 'Ein Absatz mit Umlauten äöü, Zeichen — “Anführung” und Code \`x = 1\`;\\n';
     const content = line.repeat(Math.ceil(size / line.length)).slice(0, size);
     (async () => {
       const read = [], write = [];
       for (let i = 0; i < runs; i++) {
         let t = performance.now();
         const written = await window.__e2eInvoke('write_file', { path, content });
         write.push(performance.now() - t);
         if (!written.ok) throw new Error(written.error);
         t = performance.now();
         const text = await window.__e2eInvoke('read_file', { path });
         read.push(performance.now() - t);
         if (text.value.length !== content.length) throw new Error('read back ' + text.value.length);
       }
       return { read, write };
     })().then(done, (e) => done({ error: String(e) }));`,
    [path, RUNS, SIZE],
    300000,
  );
}

async function main() {
  const starts = [];
  const startRuns = Number(process.env.BENCH_STARTUP_RUNS ?? RUNS);
  for (let i = 0; i < startRuns; i++) starts.push(await startupMs());

  const app = await launchApp();
  let bridge;
  let raw;
  try {
    const path = join(app.dirs.files, 'big.md');
    bridge = await bridgeTimes(app, path);
    if (bridge.error) throw new Error(bridge.error);
    await writeFile(path, documentText());
    const rawTool = process.env.BENCH_RAW_IO;
    raw = JSON.parse((await run(rawTool, [path, String(RUNS)])).stdout);
  } finally {
    await app.close();
  }

  const rows = [
    ...(starts.length ? [['start of the executable to the page\'s first script', median(starts)]] : []),
    ['read_file 10 MB through the bridge (page-side)', median(bridge.read)],
    ['raw read 10 MB in C++', median(raw.read)],
    ['write_file 10 MB through the bridge (page-side, with fsync)', median(bridge.write)],
    ['raw write 10 MB in C++ (temp file + rename, no fsync)', median(raw.write)],
    ['raw write 10 MB in C++ (temp file + fsync + rename)', median(raw.writeSync)],
  ];
  console.log(`median of ${RUNS} runs, document of ${SIZE} bytes`);
  for (const [name, ms] of rows) console.log(`${name.padEnd(62)} ${fmt(ms)}`);
  console.log(`read ratio bridge/raw:  ${(median(bridge.read) / median(raw.read)).toFixed(1)}x`);
  console.log(`write ratio bridge/raw (both with fsync): ${(median(bridge.write) / median(raw.writeSync)).toFixed(1)}x`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
