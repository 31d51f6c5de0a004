import { fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { SITE_URL } from '@/config';
import { AboutModal } from './AboutModal';
import { ShortcutsModal } from './ShortcutsModal';

const openUrl = vi.hoisted(() => vi.fn());
vi.mock('@/platform', () => ({ opener: { openUrl } }));

beforeEach(() => {
  openUrl.mockReset();
  openUrl.mockResolvedValue(null);
});

const dialogs = [
  ['ShortcutsModal', 'Keyboard Shortcuts', ShortcutsModal],
  ['AboutModal', 'About Penwick', AboutModal],
] as const;

describe.each(dialogs)('%s', (_, title, Dialog) => {
  const show = () => {
    const onClose = vi.fn();
    render(<Dialog onClose={onClose} />);
    return onClose;
  };
  const panel = () => screen.getByRole('dialog');

  it(`shows the title "${title}"`, () => {
    show();
    expect(within(panel()).getByRole('heading')).toHaveTextContent(title);
  });

  it('closes from the close button, the backdrop and Escape', () => {
    const onClose = show();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.click(panel().parentElement!);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('stays open on a click in the panel and on other keys', () => {
    const onClose = show();
    fireEvent.click(panel());
    fireEvent.click(within(panel()).getByRole('heading'));
    fireEvent.keyDown(document, { key: 'Enter' });
    expect(onClose).not.toHaveBeenCalled();
  });

  it('takes the focus when it opens and gives it back when it closes', () => {
    const field = document.body.appendChild(document.createElement('input'));
    field.focus();
    const { unmount } = render(<Dialog onClose={() => {}} />);
    expect(document.activeElement).toBe(panel());
    unmount();
    expect(document.activeElement).toBe(field);
    field.remove();
  });

  // With Shift, the web view gives Tab's key value as "Unidentified": only its code says Tab.
  it.each([
    ['Tab', { key: 'Tab', code: 'Tab' }],
    ['Shift+Tab', { key: 'Unidentified', code: 'Tab', shiftKey: true }],
  ])('keeps %s inside the panel', (_name, init) => {
    render(<Dialog onClose={() => {}} />);
    const behind = document.body.appendChild(document.createElement('button'));
    const controls = within(panel()).getAllByRole('button');
    for (let i = 0; i < controls.length + 1; i++) {
      const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
      document.activeElement!.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
      expect(controls).toContain(document.activeElement);
    }
    behind.remove();
  });

  it('stops listening for Escape once closed', () => {
    const onClose = vi.fn();
    const { unmount } = render(<Dialog onClose={onClose} />);
    unmount();
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe('ShortcutsModal rows', () => {
  it('lists the nineteen shortcuts with their keys in order', () => {
    render(<ShortcutsModal onClose={() => {}} />);
    const rows = screen
      .getAllByRole<HTMLTableRowElement>('row')
      .map((row) => Array.from(row.cells, (c) => c.textContent));
    expect(rows).toHaveLength(19);
    expect(rows[0]).toEqual(['New file', 'Ctrl+N']);
    expect(rows[4]).toEqual(['Save All', 'Ctrl+Alt+S']);
    expect(rows[9]).toEqual(['Exit Preview mode', 'Escape']);
    expect(rows[10]).toEqual(['Toggle Files Panel', 'Ctrl+B']);
    expect(rows[15]).toEqual(['Inline code (editor focus)', 'Ctrl+`']);
    expect(rows[17]).toEqual(['Switch to tab N', 'Ctrl+1\u20139']);
    expect(rows[18]).toEqual(['Keyboard shortcuts', 'Ctrl+?']);
    expect(screen.getAllByRole('row')[0].querySelector('kbd')).toHaveTextContent('Ctrl+N');
  });
});

describe('AboutModal', () => {
  const link = () => screen.getByRole('button', { name: 'Penwick - The Markdown Editor' });

  it('shows the icon and the version', () => {
    render(<AboutModal onClose={() => {}} />);
    const icon = screen.getByAltText('Penwick icon');
    expect(icon.getAttribute('src')).toMatch(/icon-128.*\.png$/);
    expect(icon).toHaveAttribute('width', '128');
    expect(screen.getByText('Version 1.0.0')).toBeInTheDocument();
  });

  it('opens the web site and stays open', () => {
    const onClose = vi.fn();
    render(<AboutModal onClose={onClose} />);
    fireEvent.click(link());
    expect(SITE_URL).toMatch(/^https:\/\//);
    expect(openUrl).toHaveBeenCalledWith(SITE_URL);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('logs a refused link and stays open', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    openUrl.mockRejectedValue('Command opener.open_url not allowed by ACL');
    const onClose = vi.fn();
    render(<AboutModal onClose={onClose} />);
    fireEvent.click(link());
    await vi.waitFor(() =>
      expect(error).toHaveBeenCalledWith('Failed to open URL:', 'Command opener.open_url not allowed by ACL'),
    );
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });
});
