import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Splitter } from './Splitter';

const layer = () => screen.queryByTestId('splitter-drag-layer');

describe('Splitter', () => {
  it('reports the movement since the previous call while dragging and stops on release', () => {
    const onResize = vi.fn();
    render(<Splitter onResize={onResize} />);
    const bar = screen.getByTestId('splitter');

    expect(fireEvent.mouseDown(bar, { clientX: 300 })).toBe(false); // default prevented
    expect(layer()).toBeInTheDocument();
    fireEvent.mouseMove(document, { clientX: 310 });
    fireEvent.mouseMove(document, { clientX: 305 });
    fireEvent.mouseMove(document.body, { clientX: 305 });
    expect(onResize.mock.calls).toEqual([[10], [-5], [0]]);

    fireEvent.mouseUp(document);
    expect(layer()).not.toBeInTheDocument();
    fireEvent.mouseMove(document, { clientX: 400 });
    expect(onResize).toHaveBeenCalledTimes(3);
  });

  it('moves without a press report nothing', () => {
    const onResize = vi.fn();
    render(<Splitter onResize={onResize} />);
    fireEvent.mouseMove(document, { clientX: 400 });
    expect(onResize).not.toHaveBeenCalled();
    expect(layer()).not.toBeInTheDocument();
  });

  it('removes its document listeners when unmounted mid-drag', () => {
    const onResize = vi.fn();
    const { unmount } = render(<Splitter onResize={onResize} />);
    fireEvent.mouseDown(screen.getByTestId('splitter'), { clientX: 0 });
    unmount();
    fireEvent.mouseMove(document, { clientX: 50 });
    expect(onResize).not.toHaveBeenCalled();
  });
});
