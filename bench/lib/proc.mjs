// The app's process tree read from /proc: CPU time, resident memory and the start time of each
// process, and a watcher that samples the tree while a figure runs.
//
// "The tree" is the app's process (the child of WebKitWebDriver) and all its descendants: the
// WebKit web and network processes. CPU time is utime + stime of every process in the tree, in
// clock ticks (10 ms here); processes that have exited no longer count.
import { readFile, readdir } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';

export const TICK_MS = 1000 / Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

/** Fields of /proc/<pid>/stat after the command name (index 0 is the state), or null. */
async function statFields(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '');
  if (!stat) return null;
  return { comm: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')), fields: stat.slice(stat.lastIndexOf(')') + 2).split(' ') };
}

/** The pids of `root` and all its descendants. */
export async function processTree(root) {
  const children = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await statFields(entry);
    if (!stat) continue;
    const parent = Number(stat.fields[1]);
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

/** Which part of the app a process is: 'web', 'network', or 'ui' (the app's own process). */
function roleOf(comm) {
  if (/^WebKitWeb/.test(comm)) return 'web';
  if (/^WebKitNetwork/.test(comm)) return 'network';
  return 'ui';
}

/** CPU ms and RSS MB of each process of the tree, and their sums by role. */
export async function sampleTree(pids) {
  const sample = { cpuMs: 0, rssMb: 0, byRole: { ui: 0, web: 0, network: 0 }, alive: 0, roles: new Set() };
  for (const pid of pids) {
    const stat = await statFields(pid);
    if (!stat) continue;
    const status = await readFile(`/proc/${pid}/status`, 'utf8').catch(() => '');
    const rssMb = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0) / 1024;
    sample.cpuMs += (Number(stat.fields[11]) + Number(stat.fields[12])) * TICK_MS;
    sample.rssMb += rssMb;
    sample.byRole[roleOf(stat.comm)] += rssMb;
    sample.roles.add(roleOf(stat.comm));
    sample.alive++;
  }
  return sample;
}

/** The wall-clock time (epoch ms) at which `pid` started, to the clock tick. */
export async function processStartEpochMs(pid) {
  const stat = await statFields(pid);
  if (!stat) throw new Error(`no process ${pid}`);
  const now = Date.now();
  const uptimeMs = Number((await readFile('/proc/uptime', 'utf8')).split(' ')[0]) * 1000;
  return now - uptimeMs + Number(stat.fields[19]) * TICK_MS;
}

export async function loadAverage() {
  return (await readFile('/proc/loadavg', 'utf8')).split(' ').slice(0, 3).join(' ');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Samples the tree under `rootPid()` every `everyMs` from now until stop(): peak RSS (whole tree
 * and by role), CPU over time. Past `capMb` it kills the whole tree at once and marks itself
 * `capped`. The tree's membership is re-read every 500 ms (web processes start late).
 */
export class TreeWatcher {
  constructor(rootPid, { everyMs = 50, capMb = 3072 } = {}) {
    Object.assign(this, { rootPid, everyMs, capMb });
    this.samples = []; // { at, cpuMs, rssMb }
    this.peakMb = 0;
    this.capped = false;
    this.pids = [];
    this.seenRoles = new Set(); // every kind of process the tree has had
    this.last = null; // the last sample
    this.running = true;
    this.loop = this.run();
  }

  async run() {
    let lastTreeAt = 0;
    while (this.running) {
      const root = await this.rootPid();
      if (root) {
        if (Date.now() - lastTreeAt > 500) {
          this.pids = await processTree(root);
          lastTreeAt = Date.now();
        }
        const sample = await sampleTree(this.pids);
        this.last = sample;
        for (const role of sample.roles) this.seenRoles.add(role);
        if (sample.alive) {
          this.samples.push({ at: Date.now(), cpuMs: sample.cpuMs, rssMb: sample.rssMb });
          this.peakMb = Math.max(this.peakMb, sample.rssMb);
          if (sample.rssMb > this.capMb && !this.capped) {
            this.capped = true;
            this.kill();
          }
        }
      }
      await sleep(this.everyMs);
    }
  }

  kill() {
    for (const pid of this.pids) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
  }

  /** What of the tree has gone since it was seen ('the app', 'the web process'), or null. */
  get lost() {
    if (!this.last) return null;
    if (!this.last.roles.has('ui')) return 'the app exited';
    if (this.seenRoles.has('web') && !this.last.roles.has('web')) return 'the web process exited';
    return null;
  }

  /** CPU ms of the tree at the last sample. */
  get cpuMs() {
    return this.samples.at(-1)?.cpuMs ?? 0;
  }

  /**
   * Waits until the tree's CPU time has grown by at most `quietCpuMs` (two clock ticks: each
   * process's count can step by one tick on far less) over `windowMs` (ending
   * no earlier than `after`, epoch ms) and returns the start of that window: the moment the tree
   * went quiet. Null when `timeoutMs` passes first or the tree went away.
   */
  async quietAfter(after, { windowMs = 500, quietCpuMs = 2 * TICK_MS, timeoutMs = 30000 } = {}) {
    const deadline = Date.now() + timeoutMs;
    let next = 0; // the first sample not yet ruled out as the start of the quiet window
    while (Date.now() < deadline && !this.capped) {
      const { samples } = this;
      while (next < samples.length && samples[next].at < after) next++;
      for (; next < samples.length; next++) {
        const start = samples[next];
        let end = null;
        for (let j = next + 1; j < samples.length && !end; j++) if (samples[j].at - start.at >= windowMs) end = samples[j];
        if (!end) break; // not enough samples after it yet
        if (end.cpuMs - start.cpuMs <= quietCpuMs) return start;
      }
      await sleep(100);
    }
    return null;
  }

  async stop() {
    this.running = false;
    await this.loop;
  }
}
