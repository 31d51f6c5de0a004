import { Profiler } from 'react';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { TabBar } from './TabBar';

const editor = () => useEditorStore.getState();
const strip = () => screen.getByTestId('tab-strip');
const tabEls = () => Array.from(strip().querySelectorAll<HTMLElement>('[data-testid^="tab-"]'));
const captions = () => tabEls().map((el) => el.firstElementChild?.textContent);
const tabEl = (id: string) => screen.getByTestId(`tab-${id}`);
const separated = () => tabEls().map((el) => el.className.includes('border-l-[var(--color-surface1)]'));

function open(...paths: (string | null)[]): string[] {
  act(() => {
    for (const filePath of paths) {
      if (filePath === null) editor().addTab({ content: 'x', isDirty: true });
      else editor().addTab({ filePath });
    }
  });
  return editor().tabs.map((t) => t.id);
}

beforeEach(() => resetStores());

describe('TabBar captions', () => {
  it('starts with one untitled tab; "+" does nothing while it is pristine', () => {
    render(<TabBar />);
    expect(captions()).toEqual(['1. Untitled']);
    expect(tabEls()[0]).toHaveAttribute('title', 'Untitled');
    fireEvent.click(screen.getByTestId('new-tab-btn'));
    expect(captions()).toEqual(['1. Untitled']);
  });

  it('marks a changed tab and then appends a new active one on "+"', () => {
    render(<TabBar />);
    act(() => editor().setContent('a'));
    expect(captions()).toEqual(['1. \u2022 Untitled']);
    fireEvent.click(screen.getByTestId('new-tab-btn'));
    expect(captions()).toEqual(['1. \u2022 Untitled', '2. Untitled']);
    expect(editor().activeTabId).toBe(editor().tabs[1].id);
    expect(tabEls()[1]).toHaveAttribute('data-active');
  });

  it('names a tab by the last part of its path and shows the whole path as tooltip', () => {
    const [id] = open('C:\\docs\\a.md');
    render(<TabBar />);
    expect(captions()).toEqual(['1. a.md']);
    expect(tabEl(id)).toHaveAttribute('title', 'C:\\docs\\a.md');
  });

  it('numbers the tabs in strip order after a reorder', () => {
    const [a, b, c] = open('/d/a.md', '/d/b.md', '/d/c.md');
    render(<TabBar />);
    act(() => editor().reorderTabs([b, c, a]));
    expect(captions()).toEqual(['1. b.md', '2. c.md', '3. a.md']);
  });

  it('puts separators only between inactive tabs', () => {
    const [a, , c] = open('/d/a.md', '/d/b.md', '/d/c.md', '/d/d.md');
    render(<TabBar />);
    act(() => editor().setActiveTab(c));
    expect(separated()).toEqual([false, true, false, false]);
    act(() => editor().setActiveTab(a));
    expect(separated()).toEqual([false, false, true, true]);
  });
});

describe('TabBar activation and closing', () => {
  it('activates a tab on click', () => {
    const [a] = open('/d/a.md', '/d/b.md');
    render(<TabBar />);
    fireEvent.click(tabEl(a));
    expect(editor().activeTabId).toBe(a);
  });

  it('closes a tab from its close button without activating it', () => {
    const [a, b, c] = open('/d/a.md', '/d/b.md', '/d/c.md');
    render(<TabBar />);
    fireEvent.click(within(tabEl(a)).getByRole('button', { name: 'Close tab' }));
    expect(editor().tabs.map((t) => t.id)).toEqual([b, c]);
    expect(editor().activeTabId).toBe(c);
    expect(captions()).toEqual(['1. b.md', '2. c.md']);
  });

  it('closes an inactive tab on a middle click and keeps the active one; a right click does nothing', () => {
    const [a, b, c] = open('/d/a.md', '/d/b.md', '/d/c.md');
    render(<TabBar />);
    fireEvent(tabEl(b), new MouseEvent('auxclick', { bubbles: true, button: 2 }));
    expect(editor().tabs).toHaveLength(3);
    fireEvent(tabEl(b), new MouseEvent('auxclick', { bubbles: true, button: 1 }));
    expect(editor().tabs.map((t) => t.id)).toEqual([a, c]);
    expect(editor().activeTabId).toBe(c);
  });

  it('closes a dirty tab without asking and makes the one at its place active', () => {
    const [a, b] = open('/d/a.md', '/d/b.md', '/d/c.md');
    act(() => {
      editor().setActiveTab(b);
      editor().setContent('changed');
    });
    render(<TabBar />);
    fireEvent.click(within(tabEl(b)).getByRole('button', { name: 'Close tab' }));
    expect(editor().tabs.map((t) => t.filePath)).toEqual(['/d/a.md', '/d/c.md']);
    expect(editor().activeTabId).toBe(editor().tabs[1].id);
    expect(editor().tabs[0].id).toBe(a);
  });

  it('replaces the only tab by a fresh untitled one with a new id', () => {
    const [a] = open('/d/a.md');
    render(<TabBar />);
    fireEvent.click(within(tabEl(a)).getByRole('button', { name: 'Close tab' }));
    expect(captions()).toEqual(['1. Untitled']);
    expect(screen.queryByTestId(`tab-${a}`)).toBeNull();
  });
});

describe('the all-tabs list', () => {
  const toggle = () => screen.getByTitle('All open tabs');
  const rows = () => within(screen.getByTestId('all-tabs-menu')).getAllByRole('menuitem');

  it('lists the tabs by name with the dirty mark and no numbers', () => {
    open('/d/c.md', '/d/a.md', null);
    render(<TabBar />);
    expect(screen.queryByTestId('all-tabs-menu')).toBeNull();
    fireEvent.click(toggle());
    expect(rows().map((r) => r.textContent)).toEqual(['a.md', 'c.md', '\u2022Untitled']);
    expect(within(rows()[2]).getByText('\u2022')).toHaveClass('text-[var(--color-yellow)]');
  });

  it('keeps the strip order of two tabs with the same name', () => {
    const [first, second] = open('/one/same.md', '/two/same.md');
    act(() => editor().reorderTabs([second, first]));
    render(<TabBar />);
    fireEvent.click(toggle());
    fireEvent.click(rows()[0]);
    expect(editor().activeTabId).toBe(second);
  });

  it('activates a chosen row and closes', () => {
    const [a] = open('/d/b.md', '/d/a.md');
    render(<TabBar />);
    fireEvent.click(toggle());
    fireEvent.click(rows()[1]);
    expect(editor().activeTabId).toBe(a);
    expect(screen.queryByTestId('all-tabs-menu')).toBeNull();
  });

  it('closes on the toggle and when the pointer leaves the list', () => {
    open('/d/a.md');
    render(<TabBar />);
    fireEvent.click(toggle());
    fireEvent.click(toggle());
    expect(screen.queryByTestId('all-tabs-menu')).toBeNull();
    fireEvent.click(toggle());
    fireEvent.mouseLeave(screen.getByTestId('all-tabs-menu'));
    expect(screen.queryByTestId('all-tabs-menu')).toBeNull();
  });
});

describe('the strip while the active tab is edited', () => {
  it('renders again only when a caption changes, not on every keystroke, cursor move or scroll', () => {
    let renders = 0;
    render(
      <Profiler id="tab-bar" onRender={() => renders++}>
        <TabBar />
      </Profiler>,
    );
    open('/n/a.md', '/n/c.md');
    act(() => editor().setContent('first'));
    expect(captions()).toEqual(['1. a.md', '2. \u2022 c.md']);
    const settled = renders;
    act(() => {
      editor().setContent('first key');
      editor().setCursor([0, 9]);
      editor().setScrollTop(3);
    });
    expect(renders).toBe(settled);
    act(() => editor().updateTab(editor().activeTabId, { filePath: '/n/b.md', isDirty: false }));
    expect(captions()).toEqual(['1. a.md', '2. b.md']);
    expect(renders).toBeGreaterThan(settled);
  });
});

describe('a strip of many tabs', () => {
  const many = (count: number) => {
    act(() => {
      editor().addTabs(Array.from({ length: count }, (_, i) => ({ filePath: `/n/${i}.md` })));
    });
  };
  const indices = () => captions().map((c) => Number(c?.split('.')[0]) - 1);

  it('holds only the tabs near its visible part and the active one, in the room of them all', () => {
    render(<TabBar />);
    many(1000);
    act(() => editor().setActiveTab(editor().tabs[500].id));
    // jsdom lays nothing out: the window's width stands in for the strip's, near its start.
    const drawn = indices();
    expect(drawn.slice(0, 3)).toEqual([0, 1, 2]);
    expect(drawn.at(-1)).toBe(500);
    expect(drawn.length).toBeLessThan(70);
    const gaps = [...strip().querySelectorAll<HTMLElement>(':scope > [aria-hidden]')];
    const room = gaps.reduce((sum, g) => sum + parseFloat(g.style.width), drawn.length * 210);
    expect(room).toBe(1000 * 210);
  });
});
