import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mdRenderer, renderMarkdown } from '@/markdown/markdownRenderer';
import { EXPORT_CONTENT_ID, EXPORT_STYLE_ID, exportToPdf } from './exportPdf';
import { PRINT_STYLESHEET } from './printStyles';

const shell = vi.hoisted(() => ({ print: (..._args: unknown[]): unknown => undefined }));

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string, scheme: string) => `${scheme}://localhost/${encodeURIComponent(path)}`,
  styleNonce: () => 'print-nonce',
  webview: { print: (...args: unknown[]) => shell.print(...args) },
}));

const container = () => document.getElementById(EXPORT_CONTENT_ID);
const style = () => document.getElementById(EXPORT_STYLE_ID);

let print: ReturnType<typeof vi.fn>;
let settled: boolean;
// The shell's answer to the print request, which comes when the dialog has closed.
let answerPrint: (printed: boolean) => void;
let failPrint: (error: string) => void;

function start(markdown = '# Doc', title = 'My Doc') {
  settled = false;
  const done = exportToPdf(markdown, title).then(() => {
    settled = true;
  });
  return done;
}

beforeEach(() => {
  vi.useFakeTimers();
  document.title = 'Page — Penwick';
  print = vi.fn(
    () =>
      new Promise<boolean>((resolve, reject) => {
        answerPrint = resolve;
        failPrint = reject;
      }),
  );
  shell.print = print as unknown as typeof shell.print;
});

afterEach(() => {
  // Ends every export a test left running.
  window.dispatchEvent(new Event('afterprint'));
  vi.useRealTimers();
});

describe('exportToPdf', () => {
  it('prints with the container, the style element and the print title in the page', async () => {
    print.mockImplementation(() => {
      expect(container()).not.toBeNull();
      expect(style()).not.toBeNull();
      expect(document.title).toBe('My Doc');
      return new Promise(() => {});
    });
    start();
    expect(print).toHaveBeenCalledTimes(1);
    expect(document.head.lastElementChild).toBe(style());
    expect(document.body.lastElementChild).toBe(container());
    expect(container()!.dataset.testid).toBe(EXPORT_CONTENT_ID);
    expect(style()!.dataset.testid).toBe(EXPORT_STYLE_ID);
    expect((style() as HTMLStyleElement).nonce).toBe('print-nonce');
    expect(container()!.innerHTML).toBe('<main class="pdf-content"><h1>Doc</h1>\n</main>');
  });

  it('lays the rendering out for paper: a heading stays with the block after it', () => {
    start('# Doc\n\ntext');
    expect(container()!.querySelector('main.pdf-content > .print-keep > h1 + p')).not.toBeNull();
  });

  it('hides the container on screen and shows only it, with the print stylesheet, for print', () => {
    start();
    const text = style()!.textContent!;
    const media = text.indexOf('@media print {');
    expect(text.slice(0, media)).toContain(`#${EXPORT_CONTENT_ID} { display: none; }`);
    expect(text.slice(media)).toContain(`body > *:not(#${EXPORT_CONTENT_ID}) { display: none !important; }`);
    expect(text.slice(media)).toContain(`#${EXPORT_CONTENT_ID} { display: block !important; }`);
    expect(text.slice(media)).toContain(PRINT_STYLESHEET);
    expect(text.trimEnd().endsWith('}')).toBe(true);
  });

  it('ends at "afterprint": title back, elements gone', async () => {
    const done = start();
    window.dispatchEvent(new Event('afterprint'));
    await done;
    expect(settled).toBe(true);
    expect([container(), style()]).toEqual([null, null]);
    expect(document.title).toBe('Page — Penwick');
  });

  it.each([
    ['printed', () => answerPrint(true)],
    ['cancelled', () => answerPrint(false)],
    ['failed', () => failPrint('printing failed')],
  ])('ends as soon as the shell answers that the dialog closed (%s)', async (_case, close) => {
    const done = start();
    await Promise.resolve();
    expect(settled).toBe(false);
    close();
    await done;
    expect([container(), style()]).toEqual([null, null]);
    expect(document.title).toBe('Page — Penwick');
  });

  it.each([
    ['/docs/notes', '/docs/notes'],
    [undefined, undefined],
  ])('asks the shell to propose the file in the folder %j', (folder, sent) => {
    exportToPdf('x', 't', folder);
    expect(print).toHaveBeenCalledWith(sent);
  });

  it('keeps the container while the dialog stays open, however long', async () => {
    const done = start();
    for (const minutes of [1, 10, 600]) {
      vi.advanceTimersByTime(minutes * 60_000);
      await Promise.resolve();
      expect(settled).toBe(false);
      expect(container()).not.toBeNull();
      expect(style()).not.toBeNull();
      expect(document.title).toBe('My Doc');
    }
    answerPrint(true);
    await done;
    expect(container()).toBeNull();
    expect(document.title).toBe('Page — Penwick');
  });

  it('logs "window.print() threw:" and ends at once when the print request throws', async () => {
    const error = new Error('no printing');
    print.mockImplementation(() => {
      throw error;
    });
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    await start();
    expect(log).toHaveBeenCalledWith('window.print() threw:', error);
    expect([container(), style()]).toEqual([null, null]);
    expect(document.title).toBe('Page — Penwick');
  });

  it.each([
    ['   ', 'Untitled'],
    ['', 'Untitled'],
    ['  Report  ', 'Report'],
  ])('prints the title %j as %j', (title, printed) => {
    start('x', title);
    expect(document.title).toBe(printed);
  });

  it('rejects before adding anything when rendering fails', async () => {
    vi.spyOn(mdRenderer, 'render').mockImplementation(() => {
      throw new Error('render failed');
    });
    await expect(exportToPdf('x', 't')).rejects.toThrow('render failed');
    expect([container(), style()]).toEqual([null, null]);
    expect(print).not.toHaveBeenCalled();
  });

  it('renders the raw text with the latest image rule and without unquoting', () => {
    renderMarkdown('', '/docs/n.md');
    start("![a](img/a.png) ![b]('q q.png')", 't');
    const html = container()!.innerHTML;
    expect(html).toContain(`src="asset://localhost/${encodeURIComponent('/docs/img/a.png')}"`);
    expect(html.match(/<img /g)).toHaveLength(1);
    expect(html).toContain('![b](‘q q.png’)');
  });

  it('lets overlapping exports each remove only their own elements and restore their own title', async () => {
    const first = start('# one', 'One');
    const second = exportToPdf('# two', 'Two');
    expect(document.querySelectorAll(`#${EXPORT_CONTENT_ID}`)).toHaveLength(2);
    window.dispatchEvent(new Event('afterprint'));
    await Promise.all([first, second]);
    expect(document.querySelectorAll(`#${EXPORT_CONTENT_ID}`)).toHaveLength(0);
    // The second found the first one's title and puts that back.
    expect(document.title).toBe('One');
  });
});
