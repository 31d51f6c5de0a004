// Drives the real Penwick executable inside its real web view through WebKitWebDriver.
//
//   const app = await launchApp({ files: ['/abs/notes.md'] });
//   const text = await app.invoke('read_file', { path });   // { ok, value } or { ok, error }
//   await app.close();
//
// Every app gets a private HOME, XDG directories and D-Bus session bus, and runs from an empty
// working directory (so nothing of the built page can lie beside it). Automation is switched on
// through the environment (PENWICK_AUTOMATION=1); the program still acts on no arguments.
import { spawn, execFile } from 'node:child_process';
import { mkdtemp, mkdir, rm, writeFile, readFile, readdir } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const repo = resolve(fileURLToPath(new URL('..', import.meta.url)));
export const binary = resolve(process.env.PENWICK_BINARY ?? join(repo, 'build/penwick'));
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

// A private session bus, so that single-instance registrations of parallel tests never meet.
// Without `activation` it starts no services on demand: the desktop portals, which GTK and
// WebKit would otherwise start on each launch, cost about half a second and print noise.
const BUS_CONFIG = `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;

async function startBus(dirs, activation) {
  const config = join(dirs.root, 'bus.conf');
  await writeFile(config, BUS_CONFIG);
  const mode = activation ? ['--session'] : [`--config-file=${config}`];
  const bus = spawn('dbus-daemon', [...mode, '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const address = await new Promise((resolveAddress, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('dbus-daemon printed no address')), 10000);
    bus.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n')[0];
      if (out.includes('\n')) {
        clearTimeout(timer);
        resolveAddress(line.trim());
      }
    });
    bus.on('exit', (code) => reject(new Error(`dbus-daemon exited with ${code}`)));
  });
  return { bus, address };
}

// The file chooser opens in the working directory, not in its "Recent" view: there, Return
// within 150 ms of the last typed key is ignored (GTK switches to the typed location only after
// that pause), which no test could wait for.
const GTK_SETTINGS = `[org/gtk/settings/file-chooser]
startup-mode='cwd'
`;

async function privateDirectories() {
  const root = await mkdtemp(join(tmpdir(), 'penwick-e2e-'));
  const dirs = {
    root,
    cwd: join(root, 'cwd'),
    home: join(root, 'home'),
    data: join(root, 'data'),
    config: join(root, 'config'),
    cache: join(root, 'cache'),
    runtime: join(root, 'runtime'),
    files: join(root, 'files'),
  };
  for (const [name, dir] of Object.entries(dirs))
    if (name !== 'root') await mkdir(dir, { recursive: true, mode: 0o700 });
  return dirs;
}

// The test runner's environment without our switches, which each launch sets itself.
function appEnvironment(dirs, busAddress, extra) {
  const { PENWICK_AUTOMATION, PENWICK_AUTOMATION_SINGLE_INSTANCE, ...inherited } = process.env;
  return {
    ...inherited,
    HOME: dirs.home,
    XDG_DATA_HOME: dirs.data,
    XDG_CONFIG_HOME: dirs.config,
    XDG_CACHE_HOME: dirs.cache,
    XDG_RUNTIME_DIR: dirs.runtime,
    DBUS_SESSION_BUS_ADDRESS: busAddress,
    NO_AT_BRIDGE: '1',
    // No dconf service on the private bus (GTK's dialogs would warn on every settings change):
    // settings live in a key file of the private config directory (see GTK_SETTINGS).
    GSETTINGS_BACKEND: 'keyfile',
    ...extra,
  };
}

// One WebDriver request with a deadline: a session that never opens must fail, not hang.
async function request(base, method, path, body, timeoutMs = 30000) {
  const response = await fetch(base + path, {
    method,
    headers: body ? { 'content-type': 'application/json' } : undefined,
    body: body ? JSON.stringify(body) : undefined,
    signal: AbortSignal.timeout(timeoutMs),
  });
  const json = await response.json().catch(() => ({}));
  if (!response.ok) {
    const v = json.value ?? {};
    throw new Error(`WebDriver ${method} ${path}: ${v.error ?? response.status}: ${v.message ?? ''}`);
  }
  return json.value;
}

async function waitForDriver(base, driver) {
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driver.exitCode}`);
    try {
      const status = await request(base, 'GET', '/status', undefined, 1000);
      if (status?.ready !== false) return;
    } catch {
      // not listening yet
    }
    await sleep(100);
  }
  throw new Error('WebKitWebDriver did not start');
}

async function childPids(parent) {
  const pids = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(fields[1]) === parent) pids.push(Number(entry));
  }
  return pids;
}

function exitOf(child, timeoutMs) {
  return new Promise((resolveExit) => {
    if (child.exitCode !== null || child.signalCode !== null)
      return resolveExit({ code: child.exitCode, signal: child.signalCode });
    const timer = setTimeout(() => resolveExit({ code: null, signal: 'timeout' }), timeoutMs);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolveExit({ code, signal });
    });
  });
}

/**
 * Starts Penwick under WebKitWebDriver and opens a session on its main web view.
 * options.files: paths handed over at launch (the driver passes them as the program's arguments,
 *   which only GApplication reads).
 * options.singleInstance: keep the normal single instance (PENWICK_AUTOMATION_SINGLE_INSTANCE=1),
 *   so that `launchSecondInstance` can hand files to this running app over D-Bus.
 * options.busActivation: let the private session bus start services on demand (the desktop
 *   portals), as a desktop session does; off by default.
 * options.documents: the user's documents folder (XDG_DOCUMENTS_DIR); default `Documents` in
 *   the private HOME. It is `app.dirs.documents`.
 * options.env: extra environment for the app.
 * options.binary: another executable than PENWICK_BINARY (benchmarks compare two).
 * options.onLaunch(app): called once the driver runs, before the session opens (the app's
 *   process may not exist yet), for watchers that must see the start-up itself.
 * options.ready: the page expression awaited before launchApp resolves (default: the page has
 *   loaded and its event inbox is there); benchmarks wait for less to see the page's start.
 * options.pageLoadStrategy: the session's ('normal' by default: scripts wait for the page's load
 *   event; 'none' lets a benchmark's script into the page while it is still loading).
 */
export async function launchApp({
  files = [],
  singleInstance = false,
  busActivation = false,
  documents,
  env = {},
  binary: executable = binary,
  onLaunch = () => {},
  ready = 'document.readyState === "complete" && !!window.__PENWICK_IPC__',
  pageLoadStrategy = 'normal',
} = {}) {
  const dirs = await privateDirectories();
  dirs.documents = documents ?? join(dirs.home, 'Documents');
  await mkdir(dirs.documents, { recursive: true });
  await writeFile(join(dirs.config, 'user-dirs.dirs'), `XDG_DOCUMENTS_DIR="${dirs.documents}"\n`);
  await mkdir(join(dirs.config, 'glib-2.0', 'settings'), { recursive: true });
  await writeFile(join(dirs.config, 'glib-2.0', 'settings', 'keyfile'), GTK_SETTINGS);
  const { bus, address } = await startBus(dirs, busActivation);
  const automationEnv = { PENWICK_AUTOMATION: '1' };
  if (singleInstance) automationEnv.PENWICK_AUTOMATION_SINGLE_INSTANCE = '1';
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    cwd: dirs.cwd,
    env: appEnvironment(dirs, address, { ...automationEnv, ...env }),
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const log = [];
  driver.stdout.on('data', (c) => log.push(String(c)));
  driver.stderr.on('data', (c) => log.push(String(c)));
  const base = `http://127.0.0.1:${port}`;
  const app = new App({ dirs, bus, address, driver, base, log, binary: executable });
  onLaunch(app);
  try {
    await waitForDriver(base, driver);
    const session = await request(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: { pageLoadStrategy, 'webkitgtk:browserOptions': { binary: executable, args: files } },
      },
    });
    app.sessionId = session.sessionId;
    await app.waitFor(ready, 30000); // a start on a loaded machine can take many times its usual second
  } catch (error) {
    await app.close();
    error.message += `\n--- driver and app output ---\n${log.join('')}`;
    throw error;
  }
  return app;
}

export class App {
  // dirs: the private directories of this run (root, cwd, home, data, config, cache, runtime,
  // and `files` for a test's own files).
  constructor({ dirs, bus, address, driver, base, log, binary: executable }) {
    Object.assign(this, { dirs, bus, busAddress: address, driver, base, log, binary: executable });
    this.sessionId = null;
    this.scriptTimeout = null;
  }

  get output() {
    return this.log.join('');
  }

  session(method, path, body, timeoutMs) {
    return request(this.base, method, `/session/${this.sessionId}${path}`, body, timeoutMs);
  }

  /** Runs `script` (a function body) in the page; resolves with its return value. */
  executeScript(script, args = []) {
    return this.session('POST', '/execute/sync', { script, args });
  }

  /** Runs `script` in the page; it finishes by calling arguments[arguments.length - 1](value). */
  async executeAsyncScript(script, args = [], timeoutMs = 30000) {
    if (this.scriptTimeout !== timeoutMs) {
      await this.session('POST', '/timeouts', { script: timeoutMs });
      this.scriptTimeout = timeoutMs;
    }
    return this.session('POST', '/execute/async', { script, args }, timeoutMs + 5000);
  }

  /**
   * Calls the shell from the page as ui/src/platform/bridge.ts does, through the shell's bridge
   * script (a script message, or from 1 MiB on a POST to the shell's scheme). Resolves with {ok, value}
   * or {ok, error}. Scripts of a test can call the same `window.__e2eInvoke(cmd, args)` (a
   * promise of {ok, value} or {ok, error}) after `await app.installInvoke()`.
   */
  async invoke(cmd, args = {}, timeoutMs = 30000) {
    await this.installInvoke();
    return this.executeAsyncScript(
      `const [cmd, args, done] = arguments;
       window.__e2eInvoke(cmd, args).then(done);`,
      [cmd, args],
      timeoutMs,
    );
  }

  installInvoke() {
    return this.executeScript(`
      if (window.__e2eInvoke) return;
      // Builds before the bridge script held a call key took plain messages (the benchmark's
      // baseline runs one).
      const call = window.__PENWICK_BRIDGE__
        ? (cmd, args) => window.__PENWICK_BRIDGE__.invoke(cmd, args)
        : (cmd, args) => window.webkit.messageHandlers.penwick.postMessage(JSON.stringify({ cmd, args }));
      window.__e2eInvoke = (cmd, args) =>
        call(cmd, args).then(
          (value) => ({ ok: true, value }),
          (e) => ({ ok: false, error: typeof e === 'string' ? e : e.message }));`);
  }

  /** Polls a page expression until it is truthy. */
  async waitFor(expression, timeoutMs = 15000) {
    const deadline = Date.now() + timeoutMs;
    let last;
    while (Date.now() < deadline) {
      try {
        last = await this.executeScript(`return (${expression});`);
        if (last) return last;
      } catch (error) {
        last = error;
      }
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${expression} (last: ${last})`);
  }

  async findElement(css) {
    const found = await this.session('POST', '/element', { using: 'css selector', value: css });
    return found[ELEMENT];
  }

  sendKeys(elementId, text) {
    return this.session('POST', `/element/${elementId}/value`, { text });
  }

  /**
   * What the X server shows of the app's window (menu bar and page), as a user sees it. The
   * driver's own screenshot waits for the page's next frame, which a page drawn in software
   * does not make while it holds still.
   */
  async screenshot(path) {
    await run('import', ['-window', await this.xWindowId(), path]);
    return path;
  }

  /** {x, y, width, height} of the window as the driver reports it. */
  windowRect() {
    return this.session('GET', '/window/rect');
  }

  /** The pid of the app that the driver started. */
  async appPid() {
    const [pid] = await childPids(this.driver.pid);
    if (!pid) throw new Error('the app is not running');
    return pid;
  }

  /** The X window id of the app's visible top-level window, for xdotool and xwininfo. */
  async xWindowId() {
    if (this.mainWindowId) return this.mainWindowId;
    const pid = await this.appPid();
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid)]);
    const ids = stdout.split('\n').filter(Boolean);
    if (!ids.length) throw new Error(`no visible window of pid ${pid}`);
    // Dialogs of the app are visible windows of the same process; only the application's own
    // window carries GTK's application id.
    for (const id of ids) {
      const { stdout: prop } = await run('xprop', ['-id', id, '_GTK_APPLICATION_ID']).catch(() => ({ stdout: '' }));
      if (prop.includes('"com.penwick.app"')) return (this.mainWindowId = id);
    }
    return ids[ids.length - 1];
  }

  /**
   * Launches the binary again, normally (no automation), on this app's bus and directories,
   * with `files` as arguments. With a single-instance app it forwards them and exits.
   */
  async launchSecondInstance(files, timeoutMs = 15000) {
    const child = spawn(this.binary, files, {
      cwd: this.dirs.cwd,
      env: appEnvironment(this.dirs, this.busAddress, {}),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let output = '';
    child.stdout.on('data', (c) => (output += c));
    child.stderr.on('data', (c) => (output += c));
    const exit = await exitOf(child, timeoutMs);
    if (exit.signal === 'timeout') child.kill('SIGKILL');
    return { ...exit, output };
  }

  async close() {
    if (this.sessionId) {
      await this.session('DELETE', '', undefined, 10000).catch(() => {});
      this.sessionId = null;
    }
    for (const child of [this.driver, this.bus]) {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        const exit = await exitOf(child, 5000);
        if (exit.signal === 'timeout') child.kill('SIGKILL');
      }
    }
    await rm(this.dirs.root, { recursive: true, force: true });
  }
}
