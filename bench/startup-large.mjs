#!/usr/bin/env node
// Start-up, memory and preview speed of Penwick on the large benchmark document.
//
//   node bench/startup-large.mjs            (starts itself under xvfb-run and dbus-run-session)
//   PENWICK_BINARY=...  the executable (default build/penwick)
//   PENWICK_BENCH_DOC=  the document (default ../shared/bench/large.md)
//   BENCH_RUNS=5        runs of each measurement (median reported)
//
// 1. ready: from the start of the executable until the editor shows the document and the preview
//    has rendered all of it (the process start time from /proc, against /proc/uptime).
// 2. rss: the whole process tree (app, web and network processes) 3 s after ready.
// 3. render: in the same page, one edit shown by the preview (key down in the editor to the
//    preview's markup changed and laid out) against markdown-it + highlight.js alone rendering the
//    document and the web view laying it out (innerHTML on a same-styled element).
// 4. typing: 200 keys typed 26 ms apart; lag from the last key until the preview shows it.
import { spawnSync } from 'node:child_process';
import { readFile, readdir } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..');

if (!process.env.PENWICK_BENCH_INSIDE) {
  const result = spawnSync(
    'xvfb-run',
    ['-a', '-s', '-screen 0 1920x1080x24', 'dbus-run-session', '--', process.execPath, fileURLToPath(import.meta.url)],
    { stdio: 'inherit', env: { ...process.env, PENWICK_BENCH_INSIDE: '1', NO_AT_BRIDGE: '1' } },
  );
  process.exit(result.status ?? 1);
}

const { launchApp } = await import('../e2e/harness.mjs');
const { build } = await import('vite');

const docPath = resolve(process.env.PENWICK_BENCH_DOC ?? join(repo, '../shared/bench/large.md'));
const runs = Number(process.env.BENCH_RUNS ?? 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const TICKS = 100;

async function uptimeMs() {
  return Number((await readFile('/proc/uptime', 'utf8')).split(' ')[0]) * 1000;
}

async function startedAtMs(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[19]) / TICKS) * 1000;
}

async function processTree(root) {
  const children = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    if (!stat) continue;
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  const tree = [];
  const walk = (pid) => {
    tree.push(pid);
    for (const child of children.get(pid) ?? []) walk(child);
  };
  walk(root);
  return tree;
}

async function treeRssMb(root) {
  let kb = 0;
  for (const pid of await processTree(root)) {
    const status = await readFile(`/proc/${pid}/status`, 'utf8').catch(() => '');
    kb += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
  }
  return kb / 1024;
}

function lastWord(text) {
  const lines = text.trimEnd().split('\n');
  const words = lines[lines.length - 1].match(/[A-Za-z]{4,}/g);
  return words[words.length - 1];
}

async function baselineBundle() {
  const output = await build({
    configFile: false,
    logLevel: 'silent',
    build: {
      write: false,
      minify: true,
      lib: { entry: join(here, 'baseline-entry.js'), formats: ['iife'], name: 'PenwickBaseline' },
    },
  });
  return output[0].output[0].code;
}

const readyExpression = (firstLine, word) => `(() => {
  const editor = document.querySelector('.cm-content');
  const preview = document.querySelector('[data-testid="preview-container"] .preview-content');
  const last = preview && preview.lastElementChild;
  return !!(editor && editor.textContent.includes(${JSON.stringify(firstLine)}) &&
    last && last.textContent.includes(${JSON.stringify(word)}));
})()`;

async function measureReady(app, firstLine, word) {
  const pid = await app.appPid();
  const started = await startedAtMs(pid);
  const expression = readyExpression(firstLine, word);
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    const ready = await app.executeScript(`return ${expression};`).catch(() => false);
    if (ready) return { pid, readyMs: (await uptimeMs()) - started };
  }
  throw new Error('the document never showed');
}

// In the page: one key typed into the editor at the end of the first line; time until the
// preview's markup has changed and the web view has laid it out.
const editLatencyScript = `
  const done = arguments[arguments.length - 1];
  const preview = document.querySelector('[data-testid="preview-container"] .preview-content');
  const line = document.querySelector('.cm-content .cm-line');
  const observer = new MutationObserver(() => {
    observer.disconnect();
    void preview.offsetHeight;
    done(performance.now() - window.__keyAt);
  });
  observer.observe(preview, { childList: true, subtree: true, characterData: true });
  window.__keyAt = 0;
  document.addEventListener('keydown', () => { window.__keyAt = performance.now(); }, { capture: true, once: true });
  window.__line = line;`;

async function measureEdit(app) {
  const element = await app.findElement('.cm-content');
  const waiting = app.executeAsyncScript(editLatencyScript, [], 20000);
  await sleep(50);
  await app.sendKeys(element, 'x');
  return waiting;
}

const baselineScript = `
  const [text] = arguments;
  const host = document.createElement('div');
  host.className = 'preview-content';
  host.style.cssText = 'position:absolute;left:0;top:0;width:800px;visibility:hidden';
  document.body.appendChild(host);
  const start = performance.now();
  host.innerHTML = PenwickBaseline.render(text);
  void host.offsetHeight;
  const ms = performance.now() - start;
  host.remove();
  return ms;`;

async function measureTyping(app) {
  const element = await app.findElement('.cm-content');
  await app.executeScript(`
    window.__previewChanges = 0;
    new MutationObserver(() => { window.__lastChange = performance.now(); window.__previewChanges++; })
      .observe(document.querySelector('[data-testid="preview-container"] .preview-content'),
        { childList: true, subtree: true, characterData: true });`);
  const keys = 'abcdefghij'.repeat(20);
  for (const key of keys) {
    await app.sendKeys(element, key);
    await sleep(26);
  }
  const sentAt = await app.executeScript('return performance.now();');
  // The last key is shown when the editor holds every typed key and the preview follows it.
  const expected = keys.slice(-12);
  await app.waitFor(`document.querySelector('.preview-content').textContent.includes(${JSON.stringify(expected)})`, 60000);
  const shownAt = await app.executeScript('return window.__lastChange;');
  return Math.max(0, shownAt - sentAt);
}

const text = await readFile(docPath, 'utf8');
const firstLine = text.split('\n')[0].replace(/^#+\s*/, '');
const word = lastWord(text);
const bundle = await baselineBundle();
const results = { ready: [], rss: [], edit: [], baseline: [], typing: [] };

for (let i = 0; i < runs; i++) {
  const app = await launchApp({ files: [docPath] });
  try {
    const { pid, readyMs } = await measureReady(app, firstLine, word);
    results.ready.push(readyMs);
    await sleep(3000);
    results.rss.push(await treeRssMb(pid));
    await app.executeScript('(0, eval)(arguments[0]);', [bundle]);
    results.baseline.push(await app.executeScript(baselineScript, [text]));
    results.edit.push(await measureEdit(app));
    if (i === 0) results.typing.push(await measureTyping(app));
  } finally {
    await app.close();
  }
  process.stderr.write(`run ${i + 1}/${runs}: ${JSON.stringify(Object.fromEntries(Object.entries(results).map(([k, v]) => [k, Math.round(v.at(-1) ?? 0)])))}\n`);
}

const fmt = (xs, unit) => `${Math.round(median(xs))} ${unit} (runs: ${xs.map(Math.round).join(', ')})`;
console.log(`document: ${docPath} (${text.length} characters)`);
console.log(`ready (exec to editor and preview showing it): ${fmt(results.ready, 'ms')}   target ≤ 1500 ms`);
console.log(`process tree RSS 3 s later:                    ${fmt(results.rss, 'MB')}   target ≤ 500 MB`);
console.log(`one edit, key to preview laid out:             ${fmt(results.edit, 'ms')}`);
console.log(`markdown-it + highlight.js alone + layout:     ${fmt(results.baseline, 'ms')}`);
console.log(`200 keys 26 ms apart, lag after the last key:  ${fmt(results.typing, 'ms')}`);
