// Every figure of Penwick's speed and memory table in one run (on demand, never a test):
//
//   scripts/bench.sh            (make bench; a virtual X display and a session bus are set up there)
//   PENWICK_BINARY    the executable (default build/penwick)
//   PENWICK_BASELINE  a second executable, measured in alternate launches with the first, so
//                     that the machine's load falls on both alike; printed as a second column
//   BENCH_RUNS        runs of each figure (default 3); each figure is the median of its runs
//   BENCH_DOC         the benchmark document (default ../shared/bench/large.md)
//   BENCH_RAW_IO      the compiled bench/bridge/raw_io.cpp (bench.sh builds it)
//   BENCH_ONLY        a comma-separated subset of: startup, large, fiveMb, hundredMb, panel3, panel10k, tabs10k
//
// What each figure measures, and what starts and stops its clock, is written at the top of the
// module that measures it: figures/startup-bridge.mjs, figures/large.mjs, figures/big-documents.mjs,
// figures/files-panel.mjs, figures/many-tabs.mjs.
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { prepareDocuments } from './lib/documents.mjs';
import { Outcome } from './lib/launch.mjs';
import { cell, megabytes, millis, printTable, runsOf, seconds } from './lib/table.mjs';
import { measureStartupAndBridge } from './figures/startup-bridge.mjs';
import { measureLarge } from './figures/large.mjs';
import { measureFiveMb, measureHundredMb } from './figures/big-documents.mjs';
import { measureWorkspace } from './figures/files-panel.mjs';
import { prepareWorkspaces } from './lib/workspaces.mjs';
import { measureManyTabs } from './figures/many-tabs.mjs';
import { prepareManyTabs } from './lib/manyTabs.mjs';

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const rawTool = process.env.BENCH_RAW_IO;
const binaries = [
  { name: 'PENWICK_BINARY', path: resolve(process.env.PENWICK_BINARY ?? 'build/penwick') },
  ...(process.env.PENWICK_BASELINE ? [{ name: 'PENWICK_BASELINE', path: resolve(process.env.PENWICK_BASELINE) }] : []),
];
const uptime = () => execFileSync('uptime', { encoding: 'utf8' }).trim();

const allFigures = {
  startup: (binary) => measureStartupAndBridge(binary, { rawTool }),
  large: measureLarge,
  fiveMb: measureFiveMb,
  hundredMb: measureHundredMb,
  panel3: (binary, docs) => measureWorkspace(binary, docs.workspaces[3]),
  panel10k: (binary, docs) => measureWorkspace(binary, docs.workspaces[10000]),
  tabs10k: (binary, docs) => measureManyTabs(binary, docs.manyTabs),
};
const only = process.env.BENCH_ONLY?.split(',').filter(Boolean);
const figures = Object.fromEntries(Object.entries(allFigures).filter(([name]) => !only || only.includes(name)));

const startedAt = Date.now();
console.log(`bench: ${RUNS} runs of each figure; start: ${uptime()}`);
for (const b of binaries) console.log(`  ${b.name} = ${b.path}`);
const docs = await prepareDocuments();
docs.workspaces = await prepareWorkspaces(['panel3', 'panel10k'].some((f) => f in figures) ? [3, 10000] : []);
docs.manyTabs = 'tabs10k' in figures ? await prepareManyTabs() : { remove: async () => {} };
console.log(`  document ${docs.large} (${Buffer.byteLength(docs.text)} bytes); typing at lines ${docs.topLine} and ${docs.middleLine}`);

// results[binary name][figure] = one entry per run: the figure's object, or an Error.
const results = Object.fromEntries(binaries.map((b) => [b.name, Object.fromEntries(Object.keys(figures).map((f) => [f, []]))]));
try {
  for (let run = 0; run < RUNS; run++) {
    for (const [figure, measure] of Object.entries(figures)) {
      const order = run % 2 ? [...binaries].reverse() : binaries;
      for (const b of order) {
        const began = Date.now();
        let value;
        try {
          value = await measure(b.path, docs);
        } catch (error) {
          value = error;
        }
        results[b.name][figure].push(value);
        const summary = value instanceof Error ? `error: ${value.message.split('\n')[0]}` : 'done';
        console.error(`run ${run + 1}/${RUNS} ${figure} ${b.name}: ${summary} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
      }
    }
  }
} finally {
  await docs.remove();
  await docs.workspaces.remove();
  await docs.manyTabs.remove();
}

/** One value per run of a field of a figure (a path of keys); an Error run gives the Error. */
const pick = (name, figure, ...keys) =>
  (results[name][figure] ?? []).map((r) => (r instanceof Error ? r : keys.reduce((v, k) => (v == null || v instanceof Outcome ? v : v[k]), r)));

/** Formats a bridge figure with the raw median beside it and their ratio. */
const ratio = (name, figure, rawKey) => {
  const raw = pick(name, figure, rawKey).filter((v) => typeof v === 'number').sort((a, b) => a - b);
  const rawMedian = raw[raw.length >> 1];
  return (ms) => `${millis(ms)} (raw ${millis(rawMedian)}, ${(ms / rawMedian).toFixed(1)}×)`;
};

const hundredMb = (name) => {
  const runs = (results[name].hundredMb ?? []).map((r) => (r instanceof Error ? r : r.outcome));
  return runs.map((o) => (o instanceof Outcome ? `${o.kind}${o.ms != null ? ` in ${seconds(o.ms)}` : ''}${o.detail ? ` (${o.detail})` : ''}` : `error: ${o.message.split('\n')[0]}`));
};

// [figure label, goal, (binary name) => values of its runs, (binary name) => formatter]
const rows = [
  ['exec → page\'s first script', '≤ 0.8 s', (n) => pick(n, 'startup', 'firstScript'), () => seconds],
  ['  the same, with large.md handed over', '', (n) => pick(n, 'large', 'firstScript'), () => seconds],
  ['large.md handed over → editor showing it', '≤ 1.2 s', (n) => pick(n, 'large', 'editorShown'), () => seconds],
  ['large.md handed over → preview rendered', '≤ 2.0 s', (n) => pick(n, 'large', 'previewRendered'), () => seconds],
  ['large.md → CPU quiet (whole tree)', '≤ 2.0 s', (n) => pick(n, 'large', 'cpuQuiet'), () => seconds],
  ['idle RSS, large.md open: whole tree', '≤ 450 MB', (n) => pick(n, 'large', 'rss', 'total'), () => megabytes],
  ['  UI process', '', (n) => pick(n, 'large', 'rss', 'ui'), () => megabytes],
  ['  web process', '', (n) => pick(n, 'large', 'rss', 'web'), () => megabytes],
  ['  network process', '', (n) => pick(n, 'large', 'rss', 'network'), () => megabytes],
  ['toggle to preview, key → painted', '≤ 0.3 s', (n) => pick(n, 'large', 'toggle'), () => seconds],
  ['  toggle back to the editor', '', (n) => pick(n, 'large', 'back'), () => seconds],
  ['200 keys: lag after the last key (editor)', '≤ 0.2 s', (n) => pick(n, 'large', 'top', 'lag'), () => seconds],
  ['  the same, preview updated', '', (n) => pick(n, 'large', 'top', 'previewLag'), () => seconds],
  ['200 keys: tree CPU', '≤ 6 s', (n) => pick(n, 'large', 'top', 'cpu'), () => seconds],
  ['200 keys mid-document: lag (editor)', '≤ 0.2 s', (n) => pick(n, 'large', 'middle', 'lag'), () => seconds],
  ['  the same, preview updated', '', (n) => pick(n, 'large', 'middle', 'previewLag'), () => seconds],
  ['  the same, tree CPU', '≤ 6 s', (n) => pick(n, 'large', 'middle', 'cpu'), () => seconds],
  ['200 keys: ms of script per key', '≤ 8 ms', (n) => pick(n, 'large', 'top', 'perKey'), () => millis],
  ['  the same, mid-document', '≤ 8 ms', (n) => pick(n, 'large', 'middle', 'perKey'), () => millis],
  ['read_file 10 MB through the bridge', '≤ 150 ms', (n) => pick(n, 'startup', 'read'), (n) => ratio(n, 'startup', 'rawRead')],
  ['write_file 10 MB through the bridge', '≤ 150 ms', (n) => pick(n, 'startup', 'write'), (n) => ratio(n, 'startup', 'rawWriteSync')],
  ['  raw write without fsync', '', (n) => pick(n, 'startup', 'rawWrite'), () => millis],
  ['5 MB document: editor shows it', '≤ 3 s', (n) => pick(n, 'fiveMb', 'shown'), () => seconds],
  ['5 MB document: peak RSS', '≤ 600 MB', (n) => pick(n, 'fiveMb', 'peakMb'), () => megabytes],
  ['100 MB document: peak RSS', '≤ 2 GB', (n) => pick(n, 'hundredMb', 'peakMb'), () => megabytes],
  ['workspace of 3 entries → open with its 3 tabs', '', (n) => pick(n, 'panel3', 'opened'), () => seconds],
  ['  the same, 10,000 entries', '≤ 3 entries + 3 s', (n) => pick(n, 'panel10k', 'opened'), () => seconds],
  ['tab opened by a click on its row, 3 entries', '', (n) => pick(n, 'panel3', 'open'), () => millis],
  ['  the same, 10,000 entries', '≤ 2 × 3 entries', (n) => pick(n, 'panel10k', 'open'), () => millis],
  ['tab switched by a click, 3 entries', '', (n) => pick(n, 'panel3', 'switch'), () => millis],
  ['  the same, 10,000 entries', '≤ 2 × 3 entries', (n) => pick(n, 'panel10k', 'switch'), () => millis],
  ['tab closed by its button, 3 entries', '', (n) => pick(n, 'panel3', 'close'), () => millis],
  ['  the same, 10,000 entries', '≤ 2 × 3 entries', (n) => pick(n, 'panel10k', 'close'), () => millis],
  ['typing beside the panel: ms of script per key, 3 entries', '', (n) => pick(n, 'panel3', 'perKey'), () => millis],
  ['  the same, 10,000 entries', '≈ 3 entries', (n) => pick(n, 'panel10k', 'perKey'), () => millis],
  ['panel scrolled to a far row → row painted, 10,000 entries', 'immediate', (n) => pick(n, 'panel10k', 'scroll'), () => millis],
  ['panel scrolled by 3 rows → row painted, 10,000 entries', 'immediate', (n) => pick(n, 'panel10k', 'wheel'), () => millis],
  ['row drag: 10 px move → drawn as dragged, 3 entries', '', (n) => pick(n, 'panel3', 'drag'), () => millis],
  ['  the same, 10,000 entries', 'immediate', (n) => pick(n, 'panel10k', 'drag'), () => millis],
  ['workspace of 10,000 tabs handed over → all open', '≤ a few s', (n) => pick(n, 'tabs10k', 'workspace', 'opened'), () => seconds],
  ['  longest stall of the page meanwhile', '', (n) => pick(n, 'tabs10k', 'workspace', 'stall'), () => millis],
  ['  the same 10,000 tabs from the session → all open', '≤ a few s', (n) => pick(n, 'tabs10k', 'session', 'opened'), () => seconds],
  ['  longest stall of the page meanwhile', '', (n) => pick(n, 'tabs10k', 'session', 'stall'), () => millis],
];


console.log('');
console.log(`bench done in ${((Date.now() - startedAt) / 60000).toFixed(1)} min; end: ${uptime()}`);
console.log(`median of ${RUNS} runs each${binaries.length > 1 ? '; launches of the two binaries alternate' : ''}`);
console.log('');
const header = ['figure', ...binaries.map((b) => b.name), 'goal'];
const tableRows = rows.map(([label, goal, values, format]) => [label, ...binaries.map((b) => cell(values(b.name), format(b.name))), goal]);
const outcomes = binaries.map((b) => hundredMb(b.name));
tableRows.splice(tableRows.findIndex(([label]) => label.startsWith('100 MB document: peak')), 0, ['100 MB document: outcome (each run)', ...outcomes.map((o) => o.join('; ')), '≤ 15 s or refused at once']);
printTable(header, tableRows);

console.log('\nevery run:');
for (const b of binaries) {
  console.log(`${b.name}:`);
  for (const [label, , values, format] of rows) {
    if (values(b.name).length) console.log(`  ${label.trim()}: ${runsOf(values(b.name), format(b.name))}`);
  }
  if (figures.hundredMb) console.log(`  100 MB document: ${hundredMb(b.name).join('; ')}`);
  const late = (results[b.name].large ?? []).filter((r) => !(r instanceof Error) && r.late?.length);
  if (late.length) console.log(`  note: in ${late.length} runs the document showed before the probe was in the page (its time is an upper bound)`);
  const keys = (results[b.name].large ?? []).filter((r) => !(r instanceof Error)).map((r) => `${r.top?.keysSeen ?? '?'}/${r.middle?.keysSeen ?? '?'}`);
  console.log(`  keydown events seen in the page (of 200, top/middle): ${keys.join(', ')}`);
}
