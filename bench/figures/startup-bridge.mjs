// Start-up and the bridge's file commands, in one launch with no document.
//
// exec → page's first script: from the app process's start (/proc/<pid>/stat start time, to the
//   10 ms clock tick) until the page's first script could run: the navigation's domInteractive
//   (module and deferred scripts run from there), or the document's responseEnd if the page has
//   an inline classic script. Both on the page's clock (performance.timeOrigin + ...), epoch ms.
// read_file / write_file 10 MB through the bridge: page-side, from the call until its promise
//   settles, as the harness calls the shell the way ui/src/platform/bridge.ts does (a message of
//   1 MiB or more is posted to the shell's scheme). The second of two calls counts (the first
//   warms the path). write_file writes 10,000,000 bytes of mixed UTF-8 text; read_file reads
//   them back.
// raw: the same file read and written from C++ (bench/bridge/raw_io.cpp), median of 5, beside
//   the bridge's figures as the floor: write without and with fsync (temp file + rename).
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { firstScriptTime } from '../lib/page.mjs';
import { closeWatched, launchWatched } from '../lib/launch.mjs';

const run = promisify(execFile);
const SIZE = 10 * 1000 * 1000;

const bridgeScript = `
  const [path, size, done] = arguments;
  const line = 'Ein Absatz mit Umlauten äöü, Zeichen — “Anführung” und Code \`x = 1\`;\\n';
  const content = line.repeat(Math.ceil(size / new TextEncoder().encode(line).length) + 1);
  const bytes = new TextEncoder().encode(content).slice(0, size);
  const text = new TextDecoder().decode(bytes).replace(/\\uFFFD$/, '');
  (async () => {
    const times = { read: [], write: [] };
    for (let i = 0; i < 2; i++) {
      let t = performance.now();
      const written = await window.__e2eInvoke('write_file', { path, content: text });
      times.write.push(performance.now() - t);
      if (!written.ok) throw new Error('write_file: ' + written.error);
      t = performance.now();
      const read = await window.__e2eInvoke('read_file', { path });
      times.read.push(performance.now() - t);
      if (!read.ok) throw new Error('read_file: ' + read.error);
      if (read.value.length !== text.length) throw new Error('read back ' + read.value.length + ' of ' + text.length);
    }
    return { read: times.read[1], write: times.write[1] };
  })().then(done, (e) => done({ error: String(e) }));`;

export async function measureStartupAndBridge(binary, { rawTool }) {
  const launched = await launchWatched(binary, []);
  const { app, execAt } = launched;
  try {
    const result = { firstScript: (await app.executeScript(firstScriptTime)) - execAt };
    const path = join(app.dirs.files, 'ten-mb.md');
    await app.installInvoke();
    const bridge = await app.executeAsyncScript(bridgeScript, [path, SIZE], 120000);
    if (bridge.error) throw new Error(bridge.error);
    const raw = JSON.parse((await run(rawTool, [path, '5'])).stdout);
    const mid = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
    return { ...result, read: bridge.read, write: bridge.write, rawRead: mid(raw.read), rawWrite: mid(raw.write), rawWriteSync: mid(raw.writeSync) };
  } finally {
    await closeWatched(launched);
  }
}
