import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dialog, opener, readFile } from '@/platform';
import { renderMarkdownBlocks } from '@/markdown/markdownRenderer';
import { createTab, useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { resetStores } from '@/stores/resetStores';
import type { Tab, TreeNode } from '@/types';
import { Preview } from './Preview';
import { previewDeferral } from './usePreviewRendering';

vi.mock('@/platform', () => ({
  convertFileSrc: (path: string, scheme: string) => `${scheme}://localhost/${encodeURIComponent(path)}`,
  opener: { openUrl: vi.fn() },
  readFile: vi.fn(),
  dialog: { message: vi.fn(async () => null) },
}));

vi.mock('@/markdown/markdownRenderer', async (importOriginal) => {
  const actual = await importOriginal<typeof import('@/markdown/markdownRenderer')>();
  return { ...actual, renderMarkdownBlocks: vi.fn(actual.renderMarkdownBlocks) };
});

const store = () => useEditorStore.getState();
const content = () => screen.getByTestId('preview-container').querySelector('.preview-content')!;
const flush = () => act(async () => {});

function seed(tabs: Partial<Tab>[], activeIndex = 0): Tab[] {
  const made = tabs.map((t) => createTab(t));
  useEditorStore.setState({ tabs: made, activeTabId: made[activeIndex].id });
  return made;
}

beforeEach(() => {
  vi.clearAllMocks();
  resetStores();
});

describe('what the preview shows', () => {
  it('renders the active tab on the paper at the store zoom, with extra classes', () => {
    seed([{ content: '# One' }, { content: '# Two' }], 1);
    useEditorStore.setState({ previewZoom: 150 });
    render(<Preview className="hidden" />);
    const container = screen.getByTestId('preview-container');
    expect(container.className).toBe('h-full overflow-auto preview-desk hidden');
    const paper = container.firstElementChild as HTMLElement;
    expect(paper.className).toBe('preview-paper mx-auto my-8');
    expect(paper.style.zoom).toBe('1.5');
    expect(content().className).toBe('preview-content text-[var(--color-text)]');
    expect(content().innerHTML).toBe('<h1>Two</h1>\n');
  });

  it.each([
    ['re-serialises JSON with two spaces', '{"a":[1,2]}', '{\n  "a": [\n    1,\n    2\n  ]\n}\n'],
    ['shows JSON that does not parse as typed', '{"a":', '{"a":\n'],
    ['shows an empty JSON document as an empty block', '', '\n'],
    ['keeps a line of three backticks inside the block', '{"a":\n```\n# Heading [l](https://x.org) ![i](https://x.org/i.png)', null],
    ['keeps a longer run of backticks inside the block', '{"a": 1,\n`````\n# Heading\n````', null],
    ['keeps an indented run inside the block', '{"a": 1,\n   ```\n- item', null],
  ])('%s', (_, text, shown) => {
    seed([{ content: text, filePath: '/d/DATA.JSON' }]);
    render(<Preview />);
    const code = content().querySelector('pre.hljs > code')!;
    expect(code.textContent).toBe(shown ?? `${text}\n`);
    expect(content().children).toHaveLength(1);
    if (text.includes('"a"')) expect(code.innerHTML).toContain('hljs-attr');
  });

  it('renders again when the text changes, not for cursor, scroll or dirty changes', () => {
    seed([{ content: 'a', filePath: '/d/a.md' }]);
    render(<Preview />);
    const calls = vi.mocked(renderMarkdownBlocks).mock.calls.length;
    act(() => {
      store().setCursor([0, 1]);
      store().setScrollTop(3);
      store().setPreviewScrollTop(7);
      store().setDirty(true);
    });
    expect(vi.mocked(renderMarkdownBlocks).mock.calls.length).toBe(calls);
    act(() => store().setContent('a\n\nb'));
    expect(vi.mocked(renderMarkdownBlocks).mock.calls.length).toBe(calls + 1);
    expect(content().innerHTML).toBe('<p>a</p>\n<p>b</p>\n');
  });

  it('resolves relative images against the document folder', () => {
    seed([{ content: '![x](img/a.png)', filePath: '/docs/n.md' }]);
    render(<Preview />);
    expect(content().querySelector('img')!.getAttribute('src')).toBe(
      `asset://localhost/${encodeURIComponent('/docs/img/a.png')}`,
    );
  });
});

describe('a large document', () => {
  // Large for the preview, yet small enough for the test document's slow markup parser.
  const fromLength = previewDeferral.fromLength;
  beforeEach(() => {
    previewDeferral.fromLength = 3000;
  });
  afterEach(() => {
    previewDeferral.fromLength = fromLength;
  });
  const large = (tag: string) =>
    Array.from({ length: 100 }, (_, i) => `## ${tag} ${i}\n\nSome *text* of paragraph ${i}.`)
      .join('\n\n')
      .concat('\n\n```js\nconst end = 1;\n```\n');
  // Markup this long is compared by its first difference: a full diff of it would take minutes.
  const firstDifference = (actual: string, expected: string) => {
    let at = 0;
    while (at < actual.length && actual[at] === expected[at]) at++;
    return at === expected.length && at === actual.length ? 'none' : `at ${at}: ${actual.slice(at, at + 80)}`;
  };
  const fresh = (text: string, path: string) => {
    const host = document.createElement('div');
    host.innerHTML = renderMarkdownBlocks(text, `${path}.fresh`).join('');
    return host.innerHTML;
  };

  it('renders while hidden after the editor has been shown, then exactly as a whole rendering', async () => {
    const text = large('hidden');
    const expected = fresh(text, '/d/hidden.md');
    seed([{ content: text, filePath: '/d/hidden.md' }]);
    render(<Preview />);
    expect(content().childElementCount).toBe(0);
    await waitFor(() => expect(content().lastElementChild?.textContent).toBe('const end = 1;\n'), { timeout: 20_000 });
    expect(firstDifference(content().innerHTML, expected)).toBe('none');
  }, 30_000);

  it('puts the tab’s scroll offset back once a rendering made while hidden is in', async () => {
    seed([{ content: large('scroll'), filePath: '/d/scroll.md', previewScrollTop: 300 }]);
    render(<Preview />);
    const container = screen.getByTestId('preview-container');
    container.scrollTop = 0;
    await waitFor(() => expect(content().lastElementChild?.textContent).toBe('const end = 1;\n'), { timeout: 20_000 });
    expect(container.scrollTop).toBe(300);
  });

  it('renders at once when shown, also in the middle of a hidden rendering', () => {
    const text = large('shown');
    const expected = fresh(text, '/d/shown.md');
    seed([{ content: text, filePath: '/d/shown.md' }]);
    render(<Preview />);
    act(() => store().setMode('preview'));
    expect(firstDifference(content().innerHTML, expected)).toBe('none');
  }, 30_000);

  it('brings a hidden preview up to date after edits, and a shown one at each edit', async () => {
    const text = large('edits');
    seed([{ content: text, filePath: '/d/edits.md' }]);
    render(<Preview />);
    await waitFor(() => expect(content().lastElementChild?.textContent).toBe('const end = 1;\n'), { timeout: 20_000 });
    let edited = text;
    for (const insert of ['x', '\n\n- item', '\n```\n']) {
      edited = edited.slice(0, 1000) + insert + edited.slice(1000);
      act(() => store().setContent(edited));
    }
    const fourth = edited.replace('paragraph 7.', 'paragraph seven.');
    const expected = [fresh(edited, '/d/edits-a.md'), fresh(fourth, '/d/edits-b.md')];
    await waitFor(() => expect(firstDifference(content().innerHTML, expected[0])).toBe('none'), { timeout: 20_000 });
    act(() => store().setMode('preview'));
    act(() => store().setContent(fourth));
    expect(firstDifference(content().innerHTML, expected[1])).toBe('none');
  }, 60_000);
});

describe('scroll memory', () => {
  it('restores each tab’s own offset when switching and stores scrolling into the active tab', () => {
    const [a, b] = seed([{ content: 'a', previewScrollTop: 120 }, { content: 'b', previewScrollTop: 0 }]);
    store().setMode('preview');
    render(<Preview />);
    const container = screen.getByTestId('preview-container');
    expect(container.scrollTop).toBe(120);
    act(() => store().setActiveTab(b.id));
    expect(container.scrollTop).toBe(0);
    container.scrollTop = 45;
    fireEvent.scroll(container);
    expect(store().tabs[1].previewScrollTop).toBe(45);
    act(() => store().setActiveTab(a.id));
    expect(container.scrollTop).toBe(120);
  });

  it('shown again, puts the active tab’s own offset back; hidden, stores nothing', () => {
    const [, b, c] = seed([
      { content: 'a', previewScrollTop: 120 },
      { content: 'b', previewScrollTop: 0 },
      { content: 'c', previewScrollTop: 35 },
    ]);
    store().setMode('preview');
    render(<Preview />);
    const container = screen.getByTestId('preview-container');
    act(() => store().setMode('editor'));
    // What the web view does with a hidden scroller: it reads 0, and shown again it stands where
    // it last stood, whichever tab is active by then.
    const hiddenScroll = () => {
      container.scrollTop = 0;
      fireEvent.scroll(container);
      container.scrollTop = 120;
    };
    for (const [tab, offset] of [[b, 0], [c, 35]] as const) {
      hiddenScroll();
      act(() => store().setActiveTab(tab.id));
      hiddenScroll();
      act(() => store().setMode('preview'));
      expect(container.scrollTop).toBe(offset);
      act(() => store().setMode('editor'));
    }
    expect(store().tabs.map((t) => t.previewScrollTop)).toEqual([120, 0, 35]);
  });
});

describe('link routing', () => {
  const tree: TreeNode[] = [
    { type: 'file', id: 'n-long', path: '/docs/mynotes.md' },
    { type: 'folder', id: 'f', name: 'F', expanded: true, children: [{ type: 'file', id: 'n-notes', path: '/docs/notes.md' }] },
    { type: 'file', id: 'n-other', path: '/docs/other.md' },
  ];

  function showLink(markdown: string) {
    useWorkspaceStore.setState({ tree });
    seed([{ content: markdown, filePath: '/docs/index.md' }]);
    render(<Preview />);
    return content().querySelector('a')!;
  }

  const click = (element: Element, init?: MouseEventInit) => fireEvent.click(element, init);

  it('opens the first tree file whose path ends with the address', async () => {
    vi.mocked(readFile).mockResolvedValue('long text');
    const link = showLink('[n](notes.md)');
    expect(click(link)).toBe(false);
    await flush();
    expect(readFile).toHaveBeenCalledWith('/docs/mynotes.md');
    expect(store().tabs[1]).toMatchObject({ fileId: 'n-long', filePath: '/docs/mynotes.md', content: 'long text', isDirty: false });
    expect(store().activeTabId).toBe(store().tabs[1].id);
  });

  it('activates the tab that already shows the file and reads nothing', async () => {
    const link = showLink('[o](/docs/other.md)');
    const open = store().addTab({ filePath: '/docs/other.md', content: 'open' });
    act(() => store().setActiveTab(store().tabs[0].id));
    click(link, { metaKey: true });
    await flush();
    expect(readFile).not.toHaveBeenCalled();
    expect(store().activeTabId).toBe(open);
    expect(store().tabs).toHaveLength(2);
  });

  it('opens a tree file that is gone as an empty tab, which a save creates', async () => {
    vi.mocked(readFile).mockRejectedValue('No such file or directory (os error 2)');
    click(showLink('[o](other.md)'));
    await flush();
    expect(store().tabs[1]).toMatchObject({ filePath: '/docs/other.md', content: '', isDirty: false });
  });

  it('opens no tab for a tree file that exists but cannot be read, and says so', async () => {
    vi.mocked(dialog.message).mockClear();
    vi.mocked(readFile).mockRejectedValue('stream did not contain valid UTF-8');
    click(showLink('[o](other.md)'));
    await flush();
    expect(store().tabs.map((t) => t.filePath)).not.toContain('/docs/other.md');
    expect(dialog.message).toHaveBeenCalledWith(
      expect.stringContaining('/docs/other.md\n\nstream did not contain valid UTF-8'),
      expect.objectContaining({ kind: 'error' }),
    );
  });

  it('hands a web address to the opener', async () => {
    vi.mocked(opener.openUrl).mockResolvedValue(null);
    const windowOpen = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(click(showLink('[w](https://example.org/a)'), { shiftKey: true })).toBe(false);
    await flush();
    expect(opener.openUrl).toHaveBeenCalledWith('https://example.org/a');
    expect(windowOpen).not.toHaveBeenCalled();
  });

  it.each([
    ['an http address', '[w](http://example.org)', 'http://example.org'],
    ['a mailto address', 'me@example.org', 'mailto:me@example.org'],
    ['an anchor', '[a](#top)', '#top'],
    ['a relative address that matches no tree file', '[x](missing.md)', 'missing.md'],
    ['an address with a space never matches a tree file', '[x](<my notes.md>)', 'my%20notes.md'],
  ])('falls back to window.open for %s the opener refuses', async (_, markdown, address) => {
    vi.mocked(opener.openUrl).mockRejectedValue('not allowed');
    const windowOpen = vi.spyOn(window, 'open').mockReturnValue(null);
    click(showLink(markdown));
    await flush();
    expect(opener.openUrl).toHaveBeenCalledWith(address);
    expect(windowOpen).toHaveBeenCalledWith(address, '_blank');
  });

  it('never lets a link with an empty address navigate, and routes nothing', async () => {
    const link = showLink('[empty]()');
    expect(link.getAttribute('href')).toBe('');
    expect(click(link)).toBe(false);
    await flush();
    expect(opener.openUrl).not.toHaveBeenCalled();
    expect(readFile).not.toHaveBeenCalled();
  });

  it('keeps a middle click on a link from the web view and opens nothing', async () => {
    showLink('plain [**bold**](other.md) and [w](https://example.org)');
    const middle = (element: Element) => fireEvent(element, new MouseEvent('auxclick', { bubbles: true, cancelable: true, button: 1 }));
    expect(middle(content().querySelector('strong')!)).toBe(false);
    expect(middle(content().querySelectorAll('a')[1])).toBe(false);
    expect(middle(content().querySelector('p')!)).toBe(true);
    await flush();
    expect(opener.openUrl).not.toHaveBeenCalled();
    expect(readFile).not.toHaveBeenCalled();
    expect(store().tabs).toHaveLength(1);
  });

  it('routes a click on markup inside a link and ignores clicks outside links', async () => {
    vi.mocked(opener.openUrl).mockResolvedValue(null);
    showLink('plain [**bold**](https://example.org)');
    expect(click(content().querySelector('p')!)).toBe(true);
    click(content().querySelector('strong')!);
    await flush();
    expect(opener.openUrl).toHaveBeenCalledTimes(1);
  });
});
