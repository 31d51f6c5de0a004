// Probes the bench installs in the app's page through WebDriver. They read the page only through
// its DOM (data-testid elements, CodeMirror's DOM) and record epoch milliseconds
// (performance.timeOrigin + performance.now()) that the bench reads back once the figure is over,
// so that nothing polls the page while the app's CPU and timing are being measured.
//
// "Painted" everywhere means: the first requestAnimationFrame callback that runs after the DOM
// holds the content (each DOM change schedules one frame, whose callback checks the condition).

/** Where the page's content can be found, as expressions over `document`. */
const FIND = `
  const now = () => performance.timeOrigin + performance.now();
  const editorContent = () =>
    document.querySelector('[data-testid="editor-container"] .cm-content') || document.querySelector('.cm-content');
  const previewContainer = () => document.querySelector('[data-testid="preview-container"]');
  const previewContent = () => {
    const container = previewContainer();
    return container && (container.querySelector('.preview-content') || container);
  };
  const shownOnScreen = (element) => {
    if (!element || !element.isConnected) return false;
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
  };
  // The editor's view, where the page's CodeMirror exposes it on its DOM (6.44: cmTile).
  const editorView = () => {
    const content = editorContent();
    const tile = content && (content.cmTile || content.cmView);
    return (tile && ((tile.root && tile.root.view) || tile.view || (tile.rootView && tile.rootView.view))) || null;
  };
  // Calls check() in the frame after each DOM change until it returns true, then stops.
  const onPaintedChange = (check, options, root = document.documentElement) => {
    let pending = false;
    const observer = new MutationObserver(() => {
      if (pending) return;
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        if (check()) observer.disconnect();
      });
    });
    observer.observe(root, options);
    return observer;
  };`;

/**
 * The opening of a document handed over at start: when the editor shows its first line, when the
 * preview's DOM holds its first and last block, and the page's first script. If a state already
 * holds at install time, its time is the install time and `late` names it.
 */
export const installOpenProbe = `${FIND}
  const [firstLine, lastWords] = arguments;
  const probe = window.__benchOpen = { installedAt: now(), editorAt: 0, previewAt: 0, late: [], messages: [] };
  const editorHolds = () => { const c = editorContent(); return !!c && c.textContent.includes(firstLine); };
  const previewHolds = () => {
    const content = previewContent();
    if (!content) return false;
    const first = content.firstElementChild, last = content.lastElementChild;
    return !!first && first.textContent.includes(firstLine) && last.textContent.includes(lastWords);
  };
  // A notice the page shows itself (an alert or a dialog in its DOM) counts as a message too.
  const noticeShown = () => {
    const notice = document.querySelector('[role="alert"], [role="alertdialog"], [role="dialog"]');
    const text = notice && notice.textContent.trim();
    if (text && !probe.messages.some((m) => m.text === text)) probe.messages.push({ at: now(), text: text.slice(0, 200) });
  };
  const check = () => {
    noticeShown();
    if (!probe.editorAt && editorHolds()) probe.editorAt = now();
    if (!probe.previewAt && previewHolds()) probe.previewAt = now();
    return probe.editorAt && probe.previewAt;
  };
  if (editorHolds()) { probe.editorAt = probe.installedAt; probe.late.push('editor'); }
  if (previewHolds()) { probe.previewAt = probe.installedAt; probe.late.push('preview'); }
  if (!check()) onPaintedChange(check, { childList: true, subtree: true, characterData: true });
  // A document the app refuses: the text of any message dialog the page asks the shell for
  // (the handler's prototype is wrapped: the page looks the handler up at each call).
  probe.calls = 0;
  try {
    const prototype = Object.getPrototypeOf(window.webkit.messageHandlers.penwick);
    const post = prototype.postMessage;
    prototype.postMessage = function (message) {
      probe.calls++;
      try {
        const call = JSON.parse(message);
        if (/^dialog\.(message|ask)$/.test(call.cmd)) probe.messages.push({ at: now(), text: String(call.args.message) });
      } catch {}
      return post.call(this, message);
    };
  } catch {}
  return true;`;

/**
 * installOpenProbe as an expression for launchApp's `ready`: polled from the moment the session
 * opens, it installs the probe as soon as the app's own document exists (not about:blank).
 */
export const openProbeAsReady = (firstLine, lastWords) => `(() => {
  if (location.href === 'about:blank' || !document.documentElement) return false;
  if (!window.__benchOpen) (function () { ${installOpenProbe} }).apply(null, ${JSON.stringify([firstLine, lastWords])});
  return true;
})()`;

/** The moment the page's first script could run (epoch ms) and the document's own timings. */
export const firstScriptTime = `
  const nav = performance.getEntriesByType('navigation')[0];
  // Module and deferred scripts start when parsing ends (domInteractive); an inline classic
  // script can run as soon as the document has arrived.
  const inline = [...document.scripts].some((s) => !s.src && s.type !== 'module' && !s.defer);
  return performance.timeOrigin + (inline ? nav.responseEnd : nav.domInteractive);`;

/**
 * Toggling the view: from now, when a pane shows the document on screen (the preview with its
 * first block, or the editor with its first line), painted. Records the page's keydown too.
 */
export const installTogglePaneProbe = `${FIND}
  const [target, firstLine] = arguments;
  const probe = window.__benchToggle = { keyAt: 0, shownAt: 0 };
  document.addEventListener('keydown', () => { if (!probe.keyAt) probe.keyAt = now(); }, { capture: true, once: true });
  const shows = () => {
    if (target === 'preview') {
      const content = previewContent();
      return shownOnScreen(previewContainer()) && !!content && content.textContent.slice(0, 4000).includes(firstLine);
    }
    const content = editorContent();
    return shownOnScreen(content) && content.textContent.includes(firstLine);
  };
  onPaintedChange(() => (shows() ? ((probe.shownAt = now()), true) : false),
    { childList: true, subtree: true, characterData: true, attributes: true });
  return true;`;

/** The cursor to `position`; the editor focused. Returns false when the view cannot be reached. */
export const placeCursor = `${FIND}
  const [position] = arguments;
  const view = editorView();
  if (!view) return false;
  view.dispatch({ selection: { anchor: position }, scrollIntoView: true });
  view.focus();
  return true;`;

/** The offset of the end of line `number` (1-based) in the editor's document. */
export const lineEnd = `${FIND}
  const view = editorView();
  return view ? view.state.doc.line(arguments[0]).to : null;`;

/**
 * Typing: each key's script time (keydown until the next task starts: the key's whole
 * synchronous handling, the editor's update and what runs in microtasks after it), and when the
 * typed text is complete in the editor and in the preview, painted.
 */
export const installTypingProbe = `${FIND}
  const [typed] = arguments;
  const tail = typed.slice(-24);
  const probe = window.__benchTyping = { keys: 0, costs: [], editorAt: 0, previewAt: 0 };
  const channel = new MessageChannel();
  let keyStart = 0;
  channel.port1.onmessage = () => probe.costs.push(performance.now() - keyStart);
  const onKey = () => { probe.keys++; keyStart = performance.now(); channel.port2.postMessage(0); };
  document.addEventListener('keydown', onKey, true);
  probe.stop = () => document.removeEventListener('keydown', onKey, true);
  onPaintedChange(() => {
    if (probe.editorAt || probe.keys < typed.length) return false;
    const content = editorContent();
    if (content && content.textContent.includes(typed)) probe.editorAt = now();
    return !!probe.editorAt;
  }, { childList: true, subtree: true, characterData: true }, editorContent() || document.documentElement);
  // The preview: only the nodes that changed since the last frame are looked at.
  let changed = [];
  const previewObserver = new MutationObserver((records) => {
    if (probe.previewAt || probe.keys < typed.length) return;
    const first = !changed.length;
    for (const record of records) {
      if (record.type === 'characterData') changed.push(record.target.parentNode);
      else for (const node of record.addedNodes) changed.push(node.nodeType === 1 ? node : node.parentNode);
    }
    if (!first || !changed.length) return;
    requestAnimationFrame(() => {
      const nodes = changed;
      changed = [];
      if (nodes.some((node) => node && node.isConnected && node.textContent.includes(tail))) {
        probe.previewAt = now();
        previewObserver.disconnect();
      }
    });
  });
  const preview = previewContent();
  if (preview) previewObserver.observe(preview, { childList: true, subtree: true, characterData: true });
  return true;`;

/** Reads a probe back (and stops its listeners). */
export const readProbe = (name) => `
  const probe = window[${JSON.stringify(name)}];
  if (!probe) return null;
  if (probe.stop) probe.stop();
  const { stop, ...data } = probe;
  return data;`;

/**
 * Resolves (as an async WebDriver script) with the probe `name` once `ready(probe)` holds, or
 * with null after `timeoutMs`; checks every 25 ms in the page, so the bench does not poll.
 */
export const awaitProbe = (name, ready) => `
  const [timeoutMs, done] = arguments;
  const deadline = Date.now() + timeoutMs;
  const ready = ${ready};
  const look = () => {
    const probe = window[${JSON.stringify(name)}];
    if (probe && ready(probe)) {
      const { stop, ...data } = probe;
      done(JSON.parse(JSON.stringify(data)));
    } else if (Date.now() > deadline) done(null);
    else setTimeout(look, 25);
  };
  look();`;
