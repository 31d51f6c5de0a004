import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke, styleNonce } from './bridge';

const send = vi.fn<(cmd: string, args: Record<string, unknown>) => Promise<unknown>>();

beforeEach(() => {
  window.__PENWICK_BRIDGE__ = { invoke: send, send: vi.fn(), styleNonce: 'n0nce' };
});
afterEach(() => {
  delete window.__PENWICK_BRIDGE__;
  send.mockReset();
});

describe('invoke', () => {
  it('hands the command and its arguments to the shell bridge and resolves with the reply', async () => {
    send.mockResolvedValue('text');
    await expect(invoke('read_file', { path: '/a.md' })).resolves.toBe('text');
    expect(send).toHaveBeenCalledWith('read_file', { path: '/a.md' });
    await invoke('get_opened_files');
    expect(send).toHaveBeenLastCalledWith('get_opened_files', {});
  });

  it.each([
    ['a string', 'No such file or directory (os error 2)', 'No such file or directory (os error 2)'],
    ['a string with a NUL', 'Command a\u0000b not found', 'Command a\u0000b not found'],
    ['an Error', new Error('Command x not found'), 'Command x not found'],
  ])('rejects with the text when the shell rejects with %s', async (_, reason, text) => {
    send.mockRejectedValue(reason);
    await expect(invoke('x')).rejects.toBe(text);
  });

  it('rejects with a text when there is no shell', async () => {
    delete window.__PENWICK_BRIDGE__;
    await expect(invoke('read_file')).rejects.toBe('the Penwick shell is not available');
    expect(styleNonce()).toBeUndefined();
  });

  it('hands on the style nonce of the shell', () => {
    expect(styleNonce()).toBe('n0nce');
  });
});
