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
// 3. edit: one key typed into the editor, from key down until the preview's markup has changed.
// 4. typing: 200 keys typed 26 ms apart (real X key presses); lag from the last key until the
//    preview shows it.
// 5. render: in the same page, the document rendered and laid out by the preview's own pieces
//    (whole, then after a one-character edit) against markdown-it + highlight.js alone.
import { execFile, spawnSync } from 'node:child_process';
import { promisify } from 'node:util';
import { readFile, readdir } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const run = promisify(execFile);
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

// A script that defines the global `name` from `entry`, with the page's module paths.
async function bundle(entry, name) {
  const output = await build({
    configFile: false,
    logLevel: 'silent',
    resolve: {
      alias: [
        { find: '@/platform', replacement: join(here, 'platform-stub.ts') },
        { find: '@', replacement: join(repo, 'ui/src') },
      ],
    },
    build: { write: false, minify: true, lib: { entry: join(here, entry), formats: ['iife'], name } },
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
    if (ready) {
      const readyMs = (await uptimeMs()) - started;
      const startedEpoch = Date.now() - readyMs;
      const page = await app.executeScript(`const nav = performance.getEntriesByType('navigation')[0];
        return { origin: performance.timeOrigin, loaded: nav ? nav.domContentLoadedEventEnd : 0 };`);
      const navigation = page.origin - startedEpoch;
      return { pid, readyMs, navigation, loaded: navigation + page.loaded };
    }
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

// The document rendered into a laid-out element styled as the preview's content, first by the
// preview's own pieces (whole, then after a one-character edit), then by the libraries alone.
const renderScript = `
  const [text] = arguments;
  const host = () => {
    const element = document.createElement('div');
    element.className = 'preview-content';
    element.style.cssText = 'position:absolute;left:0;top:0;width:640px;visibility:hidden';
    return document.body.appendChild(element);
  };
  const time = (work) => { const start = performance.now(); work(); return performance.now() - start; };
  const ours = host();
  const oursWhole = time(() => { PenwickPreview.show(ours, text, '/bench/large.md'); void ours.offsetHeight; });
  const edited = text.slice(0, text.length >> 1) + 'x' + text.slice(text.length >> 1);
  const oursEdit = time(() => { PenwickPreview.show(ours, edited, '/bench/large.md'); void ours.offsetHeight; });
  ours.remove();
  const base = host();
  const baseWhole = time(() => { base.innerHTML = PenwickBaseline.render(text); void base.offsetHeight; });
  const baseEdit = time(() => { base.innerHTML = PenwickBaseline.render(edited); void base.offsetHeight; });
  base.remove();
  return { oursWhole, oursEdit, baseWhole, baseEdit };`;

// Real key presses from the X server, as a user types: xdotool, 26 ms apart, into the focused editor.
async function measureTyping(app) {
  const line = await app.findElement('.cm-content .cm-line');
  await app.session('POST', `/element/${line}/click`, {});
  await app.executeScript(`
    window.__lastChange = 0;
    new MutationObserver(() => { window.__lastChange = performance.timeOrigin + performance.now(); })
      .observe(document.querySelector('[data-testid="preview-container"] .preview-content'),
        { childList: true, subtree: true, characterData: true });`);
  const window = await app.xWindowId();
  await run('xdotool', ['windowfocus', '--sync', window]);
  const keys = 'abcdefghij'.repeat(20);
  await run('xdotool', ['type', '--delay', '26', keys]);
  const lastKeyAt = Date.now();
  await app.waitFor(
    `document.querySelector('.preview-content').textContent.includes(${JSON.stringify(keys.slice(-40))})`,
    120000,
  );
  const shownAt = await app.executeScript('return window.__lastChange;');
  return shownAt - lastKeyAt;
}

const text = await readFile(docPath, 'utf8');
const firstLine = text.split('\n')[0].replace(/^#+\s*/, '');
const word = lastWord(text);
const scripts = [
  await bundle('preview-entry.ts', 'PenwickPreview'),
  await bundle('baseline-entry.js', 'PenwickBaseline'),
];
const results = {
  navigation: [], loaded: [], ready: [], rss: [], edit: [], typing: [], oursWhole: [], oursEdit: [], baseWhole: [], baseEdit: [],
};

for (let i = 0; i < runs; i++) {
  const app = await launchApp({ files: [docPath] });
  try {
    const { pid, readyMs, navigation, loaded } = await measureReady(app, firstLine, word);
    results.ready.push(readyMs);
    results.navigation.push(navigation);
    results.loaded.push(loaded);
    await sleep(3000);
    results.rss.push(await treeRssMb(pid));
    results.edit.push(await measureEdit(app));
    results.typing.push(await measureTyping(app));
    await app.executeScript('(0, eval)(arguments[0]); (0, eval)(arguments[1]);', scripts);
    const rendered = await app.executeScript(renderScript, [text]);
    for (const [key, ms] of Object.entries(rendered)) results[key].push(ms);
  } finally {
    await app.close();
  }
  process.stderr.write(`run ${i + 1}/${runs}: ${JSON.stringify(Object.fromEntries(Object.entries(results).map(([k, v]) => [k, Math.round(v.at(-1) ?? 0)])))}\n`);
}

const fmt = (xs, unit) => `${Math.round(median(xs))} ${unit} (runs: ${xs.map(Math.round).join(', ')})`;
console.log(`document: ${docPath} (${text.length} characters)`);
console.log(`ready (exec to editor and preview showing it): ${fmt(results.ready, 'ms')}   target ≤ 1500 ms`);
console.log(`  of which: exec to page navigation start ${fmt(results.navigation, 'ms')}, to DOMContentLoaded ${fmt(results.loaded, 'ms')}`);
console.log(`process tree RSS 3 s later:                    ${fmt(results.rss, 'MB')}   target ≤ 500 MB`);
console.log(`one key in the app, key down to preview updated: ${fmt(results.edit, 'ms')}`);
console.log(`200 keys 26 ms apart, lag after the last key:  ${fmt(results.typing, 'ms')}`);
console.log('render + lay out the document in the page (preview pieces / markdown-it + highlight.js alone):');
console.log(`  whole document:   ${fmt(results.oursWhole, 'ms')} / ${fmt(results.baseWhole, 'ms')}`);
console.log(`  after one edit:   ${fmt(results.oursEdit, 'ms')} / ${fmt(results.baseEdit, 'ms')}`);
