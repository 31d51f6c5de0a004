// Typing lag on the large benchmark document in the real app (run on demand, not a test):
//
//   node bench/typing.mjs            (PENWICK_BINARY, BENCH_RUNS=3, BENCH_DOC=../shared/bench/large.md)
//
// 200 characters go in through the window system, 26 ms apart (xdotool), in the middle of a
// paragraph of the document, while the preview re-renders every change. Measured in the page:
// when the last key's text is in the editor (whose reports reach the store synchronously, in the
// same update) and in the re-rendered preview, against the moment the last key was sent; the
// script time of each keystroke; and, for comparison, markdown-it + highlight.js alone rendering
// the whole document once in the same page.
import { execFile, spawnSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const repo = resolve(fileURLToPath(new URL('..', import.meta.url)));

if (!process.env.PENWICK_BENCH_INSIDE) {
  const env = { ...process.env, PENWICK_BENCH_INSIDE: '1', NO_AT_BRIDGE: '1' };
  const args = ['-a', '-s', '-screen 0 1920x1080x24', 'dbus-run-session', '--', process.execPath];
  const result = spawnSync('xvfb-run', [...args, fileURLToPath(import.meta.url)], { env, stdio: 'inherit' });
  process.exit(result.status ?? 1);
}

const { launchApp } = await import('../e2e/harness.mjs');
const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const KEYS = 200;
const DELAY_MS = 26;
const DOC = resolve(process.env.BENCH_DOC ?? join(repo, '../shared/bench/large.md'));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const ms = (x) => `${x.toFixed(1)} ms`;

/** A plain paragraph line near the middle of the document (outside fences, tables, lists). */
function middleParagraphLine(text) {
  const lines = text.split('\n');
  let inFence = false;
  const candidates = [];
  lines.forEach((line, index) => {
    if (/^\s*(```|~~~)/.test(line)) inFence = !inFence;
    else if (!inFence && /^[A-Za-z]/.test(line) && line.length > 40 && lines[index - 1] === '') candidates.push(index);
  });
  if (!candidates.length) throw new Error('no paragraph line in the document');
  return candidates[Math.floor(candidates.length / 2)];
}

/** 200 characters of lower-case words that the document does not contain. */
function typedText() {
  let text = 'qz';
  while (text.length < KEYS) text += Math.random() < 0.18 ? ' ' : String.fromCharCode(97 + Math.floor(Math.random() * 26));
  return text.slice(0, KEYS - 1).replace(/ +/g, ' ') + 'x';
}

const viewOf = `const content = document.querySelector('[data-testid="editor-container"] .cm-content');
  const view = content && content.cmTile && content.cmTile.root.view;`;

// Page-side probes: the script time of each key (keydown until the next task runs, which is after
// the editor's update, the store reports and the synchronous React render), and the moments the
// typed text is complete in the editor and in the preview.
const installProbes = `${viewOf}
  const [position, typed] = arguments;
  const preview = document.querySelector('[data-testid="preview-container"] .preview-content');
  const probe = { keys: 0, costs: [], lastKeyAt: 0, editorAt: 0, previewAt: 0 };
  window.__typing = probe;
  const channel = new MessageChannel();
  let keyStart = 0;
  channel.port1.onmessage = () => {
    probe.costs.push(performance.now() - keyStart);
    checkEditor();
  };
  document.addEventListener('keydown', () => {
    probe.keys++;
    probe.lastKeyAt = Date.now();
    keyStart = performance.now();
    channel.port2.postMessage(0);
  }, true);
  const checkEditor = () => {
    if (!probe.editorAt && view.state.doc.sliceString(position, position + typed.length) === typed) {
      probe.editorAt = Date.now();
    }
  };
  const holdsTyped = (node) => node && node.textContent && node.textContent.includes(typed);
  new MutationObserver((records) => {
    if (probe.previewAt || probe.keys < typed.length) return;
    for (const record of records) {
      const nodes = record.type === 'characterData' ? [record.target.parentNode] : [...record.addedNodes];
      if (nodes.some(holdsTyped)) { probe.previewAt = Date.now(); return; }
    }
  }).observe(preview, { childList: true, subtree: true, characterData: true });
  view.dispatch({ selection: { anchor: position }, scrollIntoView: true });
  view.focus();
  return view.state.doc.length;`;

// One inserted character, 20 times: the synchronous part (the editor's update, its reports and the
// store's synchronous listeners) against the whole task (with the React re-render that follows).
const splitKeystroke = `${viewOf}
  const [position, done] = arguments;
  const sync = [], whole = [];
  let i = 0;
  const step = () => {
    const t0 = performance.now();
    view.dispatch({ changes: { from: position + i, insert: 'k' }, selection: { anchor: position + i + 1 },
                    userEvent: 'input.type' });
    sync.push(performance.now() - t0);
    setTimeout(() => {
      whole.push(performance.now() - t0);
      if (++i < 20) setTimeout(step, 50);
      else done({ sync: sync.sort((a, b) => a - b)[10], whole: whole.sort((a, b) => a - b)[10] });
    }, 0);
  };
  step();`;

async function baselineBundle() {
  const { build } = await import('vite');
  const dir = await mkdtemp(join(tmpdir(), 'penwick-bench-'));
  const entry = join(dir, 'baseline.js');
  await (await import('node:fs/promises')).writeFile(
    entry,
    `import markdownit from 'markdown-it';
     import hljs from 'highlight.js';
     const md = markdownit('default', { html: false, linkify: true, typographer: true,
       highlight: (code, language) => language && hljs.getLanguage(language)
         ? '<pre class="hljs"><code>' + hljs.highlight(code, { language, ignoreIllegals: true }).value + '</code></pre>'
         : '' });
     window.__baselineRender = (text) => md.render(text);`,
  );
  const output = await build({
    configFile: false,
    logLevel: 'silent',
    root: repo,
    // The entry lies outside the repository: point the two packages at its node_modules.
    resolve: {
      alias: {
        'markdown-it': join(repo, 'node_modules/markdown-it'),
        'highlight.js': join(repo, 'node_modules/highlight.js'),
      },
    },
    build: { write: false, minify: true, lib: { entry, formats: ['iife'], name: 'PenwickBaseline' } },
  });
  await rm(dir, { recursive: true, force: true });
  return (Array.isArray(output) ? output[0] : output).output[0].code;
}

async function oneRun(index, docCopy, paragraphLine, baseline) {
  const launchedAt = Date.now();
  const app = await launchApp({ files: [docCopy] });
  try {
    const docLength = (await readFile(docCopy, 'utf8')).length;
    await app.waitFor(
      `(() => { ${viewOf} const p = document.querySelector('.preview-content');
        return view && view.state.doc.length > ${docLength / 2} && p && p.childElementCount > 100; })()`,
      60000,
    );
    const readyMs = Date.now() - launchedAt;
    await sleep(1000); // let the start-up work (session, watcher) settle
    const position = await app.executeScript(
      `${viewOf} return view.state.doc.line(${paragraphLine + 1}).from;`,
    );
    const typed = typedText();
    await app.executeScript(installProbes, [position, typed]);
    const window = await app.xWindowId();
    await run('xdotool', ['windowfocus', '--sync', window]);
    await sleep(300);
    const startedAt = Date.now();
    // One xdotool run: each key pressed and released at once, then a pause (its `type --delay`
    // splits the delay around the release and came out faster than asked).
    const pause = String(DELAY_MS / 1000);
    const script = [...typed].flatMap((c, i) => [
      ...(i ? ['sleep', pause] : []),
      'key', '--delay', '0', c === ' ' ? 'space' : c,
    ]);
    await run('xdotool', script);
    const lastSentAt = Date.now();
    const probe = await app
      .waitFor(`(() => { const p = window.__typing; return p.editorAt && p.previewAt ? p : null; })()`, 90000)
      .catch(async (error) => {
        const seen = await app.executeScript(
          `${viewOf} return [window.__typing.keys, view.state.doc.sliceString(arguments[0], arguments[0] + arguments[1].length + 20)];`,
          [position, typed],
        );
        throw new Error(`${error.message}\ntyped: ${typed}\nseen (${seen[0]} keys): ${seen[1]}`);
      });
    const result = {
      readyMs,
      typingMs: lastSentAt - startedAt,
      keysSeen: probe.keys,
      editorLag: Math.max(0, probe.editorAt - lastSentAt),
      previewLag: Math.max(0, probe.previewAt - lastSentAt),
      lastKeySeenLag: probe.lastKeyAt - lastSentAt,
      keyCostMedian: median(probe.costs),
      keyCostP95: percentile(probe.costs, 0.95),
      keyCostMax: Math.max(...probe.costs),
    };
    if (index === 0) result.split = await app.executeAsyncScript(splitKeystroke, [position], 120000);
    if (index === 0 && baseline) {
      await app.executeScript(baseline);
      result.baseline = await app.executeScript(`${viewOf}
        const text = view.state.doc.toString();
        const times = [];
        for (let i = 0; i < 5; i++) {
          const t = performance.now(); window.__baselineRender(text); times.push(performance.now() - t);
        }
        return times.sort((a, b) => a - b)[2];`);
    }
    return result;
  } finally {
    await app.close();
  }
}

const text = await readFile(DOC, 'utf8');
const paragraphLine = middleParagraphLine(text);
const dir = await mkdtemp(join(tmpdir(), 'penwick-typing-'));
const docCopy = join(dir, 'large.md');
await copyFile(DOC, docCopy);
const baseline = await baselineBundle();

console.log(`typing: ${DOC} (${text.length} characters), ${KEYS} keys ${DELAY_MS} ms apart at line ${paragraphLine + 1}, ${RUNS} runs`);
const results = [];
try {
  for (let i = 0; i < RUNS; i++) {
    const r = await oneRun(i, docCopy, paragraphLine, baseline);
    results.push(r);
    console.log(
      `run ${i + 1}: ready ${r.readyMs} ms; typed in ${r.typingMs} ms (${r.keysSeen} keydown events seen); ` +
        `after the last key: editor/store +${r.editorLag} ms, preview +${r.previewLag} ms; ` +
        `keystroke script time median ${ms(r.keyCostMedian)}, p95 ${ms(r.keyCostP95)}, max ${ms(r.keyCostMax)}`,
    );
  }
} finally {
  await rm(dir, { recursive: true, force: true });
}

const pick = (key) => median(results.map((r) => r[key]));
console.log('--- medians');
console.log(`large ready (launch to editor and preview filled): ${pick('readyMs')} ms`);
console.log(`last key to text in the editor and store: ${pick('editorLag')} ms`);
console.log(`last key to text in the re-rendered preview: ${pick('previewLag')} ms (target: under 500 ms)`);
console.log(`one keystroke, script time: median ${ms(pick('keyCostMedian'))}, p95 ${ms(pick('keyCostP95'))}`);
console.log(
  `one inserted character (run 1, median of 20): editor update and store reports ${ms(results[0].split.sync)}, ` +
    `whole task with the re-render of the page ${ms(results[0].split.whole)}`,
);
console.log(`markdown-it + highlight.js alone, whole document in the same page: ${ms(results[0].baseline)}`);
