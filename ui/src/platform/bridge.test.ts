import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke } from './bridge';

const postMessage = vi.fn<(message: string) => Promise<unknown>>();
const fetchMock = vi.fn<typeof fetch>();

function replyWith(body: unknown) {
  fetchMock.mockResolvedValue(new Response(JSON.stringify(body)));
}

beforeEach(() => {
  window.webkit = { messageHandlers: { penwick: { postMessage } } };
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => {
  delete window.webkit;
  vi.unstubAllGlobals();
  postMessage.mockReset();
  fetchMock.mockReset();
});

describe('invoke', () => {
  it('sends {cmd, args} as one JSON text to the message handler and resolves with the reply', async () => {
    postMessage.mockResolvedValue('text');
    await expect(invoke('read_file', { path: '/a.md' })).resolves.toBe('text');
    expect(postMessage).toHaveBeenCalledWith('{"cmd":"read_file","args":{"path":"/a.md"}}');
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each([
    ['a string', 'No such file or directory (os error 2)', 'No such file or directory (os error 2)'],
    ['an Error', new Error('Command x not found'), 'Command x not found'],
  ])('rejects with the text when the shell rejects with %s', async (_, reason, text) => {
    postMessage.mockRejectedValue(reason);
    await expect(invoke('x')).rejects.toBe(text);
  });

  it('posts a message of 1 MiB or more to the shell scheme instead', async () => {
    replyWith({ ok: true, value: null });
    const content = 'ä'.repeat(1 << 20);
    await expect(invoke('write_file', { path: '/a.md', content })).resolves.toBeNull();
    expect(postMessage).not.toHaveBeenCalled();
    const [address, init] = fetchMock.mock.calls[0];
    expect(address).toBe('/__penwick/ipc');
    expect(init).toMatchObject({
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'Penwick-Call': '1' },
    });
    expect(JSON.parse(init!.body as string)).toEqual({ cmd: 'write_file', args: { path: '/a.md', content } });
  });

  it('rejects a posted call with the shell error text', async () => {
    replyWith({ ok: false, error: 'Permission denied (os error 13)' });
    await expect(invoke('write_file', { content: 'x'.repeat(1 << 20) })).rejects.toBe(
      'Permission denied (os error 13)',
    );
  });

  it('rejects with a text when there is no shell', async () => {
    delete window.webkit;
    await expect(invoke('read_file')).rejects.toBe('the Penwick shell is not available');
  });
});
