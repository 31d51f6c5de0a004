import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { ThemeToggle } from './ThemeToggle';

beforeEach(() => {
  resetStores();
  document.documentElement.removeAttribute('data-theme');
});

describe('ThemeToggle', () => {
  it('starts light with the moon and switches to dark and back', () => {
    render(<ThemeToggle />);
    expect(document.documentElement).toHaveAttribute('data-theme', 'light');
    const button = screen.getByRole('button', { name: 'Switch to dark theme' });
    expect(button).toHaveAttribute('title', 'Switch to dark theme');
    expect(button.querySelector('[data-icon="moon"]')).not.toBeNull();

    fireEvent.click(button);
    expect(useEditorStore.getState().theme).toBe('dark');
    expect(document.documentElement).toHaveAttribute('data-theme', 'dark');
    expect(button).toHaveAttribute('title', 'Switch to light theme');
    expect(button.querySelector('[data-icon="sun"]')).not.toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Switch to light theme' }));
    expect(useEditorStore.getState().theme).toBe('light');
    expect(document.documentElement).toHaveAttribute('data-theme', 'light');
  });

  it('follows a theme set elsewhere', () => {
    render(<ThemeToggle />);
    act(() => useEditorStore.getState().setTheme('dark'));
    expect(screen.getByRole('button', { name: 'Switch to light theme' })).toBeInTheDocument();
    expect(document.documentElement).toHaveAttribute('data-theme', 'dark');
  });
});
