import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { useUpdateStore } from '@/stores/updateStore';
import { StatusBar } from './StatusBar';

const openUrl = vi.hoisted(() => vi.fn());
vi.mock('@/platform', () => ({ opener: { openUrl } }));

const bar = () => screen.getByTestId('status-bar');
/** The bar's children as their texts, separators included. */
const items = () => Array.from(bar().children, (el) => el.textContent);
const editor = () => useEditorStore.getState();

beforeEach(() => {
  resetStores();
  openUrl.mockReset();
});

describe('StatusBar in editor mode', () => {
  it('shows the facts of a fresh untitled tab in order', () => {
    render(<StatusBar />);
    expect(items()).toEqual([
      'Untitled', '|', 'Editor', '|', 'Ln 1, Col 1', '|', 'Words: 0', '|', 'Chars: 0', '|', '✓ Saved', '',
    ]);
    expect(within(bar()).getByText('Untitled')).not.toHaveAttribute('title');
  });

  it('shows path, position, counts and the unsaved mark of the active tab', () => {
    editor().addTab({ filePath: '/notes/plan.md', content: '  hello   world\n', cursor: [2, 13], isDirty: true });
    render(<StatusBar />);
    expect(items()).toEqual([
      '/notes/plan.md', '|', 'Editor', '|', 'Ln 3, Col 14', '|', 'Words: 2', '|', 'Chars: 16', '|', '●', '',
    ]);
    expect(within(bar()).getByText('/notes/plan.md')).toHaveAttribute('title', '/notes/plan.md');
  });

  it.each([
    ['an emoji outside the BMP', '😀', 'Words: 1', 'Chars: 2'],
    ['a no-break space between words', 'a\u00a0b', 'Words: 2', 'Chars: 3'],
    ['a CRLF line break', 'a\r\nb', 'Words: 2', 'Chars: 4'],
  ])('counts %s', (_, content, words, chars) => {
    editor().setContent(content);
    render(<StatusBar />);
    expect(within(bar()).getByText(words)).toBeInTheDocument();
    expect(within(bar()).getByText(chars)).toBeInTheDocument();
  });

  it('redraws when the active tab changes', () => {
    render(<StatusBar />);
    act(() => editor().setContent('one two three'));
    expect(within(bar()).getByText('Words: 3')).toBeInTheDocument();
    expect(within(bar()).getByText('●')).toBeInTheDocument();
  });
});

describe('StatusBar in preview mode', () => {
  it('drops the position and shows the zoom group', () => {
    editor().setMode('preview');
    render(<StatusBar />);
    expect(within(bar()).queryByText(/^Ln /)).toBeNull();
    expect(items()).toEqual(['Untitled', '|', 'Preview', '|', 'Words: 0', '|', 'Chars: 0', '|', '✓ Saved', '', '|', '100%']);
    expect(screen.getByTestId('zoom-control')).toContainElement(screen.getByTestId('zoom-slider'));
  });

  it('zooms with the slider and resets with the label', () => {
    editor().setMode('preview');
    render(<StatusBar />);
    const slider = screen.getByRole('slider', { name: 'Preview zoom' });
    expect(slider).toHaveAttribute('min', '50');
    expect(slider).toHaveAttribute('max', '200');
    expect(slider).toHaveAttribute('step', '10');
    fireEvent.change(slider, { target: { value: '150' } });
    expect(editor().previewZoom).toBe(150);
    const label = screen.getByTestId('zoom-label');
    expect(label).toHaveTextContent('150%');
    expect(label).toHaveAttribute('title', 'Reset zoom to 100%');
    fireEvent.click(label);
    expect(editor().previewZoom).toBe(100);
    expect(label).toHaveTextContent('100%');
  });

  it('switching the mode adds and removes the position and the zoom group', () => {
    render(<StatusBar />);
    act(() => editor().toggleMode());
    expect(screen.getByTestId('zoom-control')).toBeInTheDocument();
    act(() => editor().toggleMode());
    expect(screen.queryByTestId('zoom-control')).toBeNull();
    expect(within(bar()).getByText('Ln 1, Col 1')).toBeInTheDocument();
  });
});

describe('update link', () => {
  const announce = () =>
    useUpdateStore.setState({ updateAvailable: true, downloadUrl: 'https://example.org/get' });

  it('is absent without an update', () => {
    render(<StatusBar />);
    expect(screen.queryByTestId('update-available-link')).toBeNull();
  });

  it.each([['editor'], ['preview']] as const)('shows last in %s mode and opens the download address', (mode) => {
    openUrl.mockResolvedValue(null);
    editor().setMode(mode);
    announce();
    render(<StatusBar />);
    const link = screen.getByTestId('update-available-link');
    expect(link).toHaveTextContent('Update available');
    expect(bar().lastElementChild).toBe(link);
    fireEvent.click(link);
    expect(openUrl).toHaveBeenCalledWith('https://example.org/get');
  });

  it('logs a refused open and stays', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    openUrl.mockRejectedValue('Command opener.open_url not allowed by ACL');
    announce();
    render(<StatusBar />);
    fireEvent.click(screen.getByTestId('update-available-link'));
    await vi.waitFor(() =>
      expect(error).toHaveBeenCalledWith('Failed to open URL:', 'Command opener.open_url not allowed by ACL'),
    );
    expect(screen.getByTestId('update-available-link')).toBeInTheDocument();
  });
});
