import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { listen } from './events';

const send = vi.fn<(cmd: string, args: Record<string, unknown>) => Promise<unknown>>();

beforeEach(() => {
  window.__PENWICK_BRIDGE__ = { invoke: send, send: vi.fn(), styleNonce: '' };
  send.mockResolvedValue(null);
});
afterEach(() => {
  delete window.__PENWICK_BRIDGE__;
  send.mockReset();
});

describe('listen', () => {
  it('delivers an event to every listener of its name, even after one throws', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const seen: string[] = [];
    const stopA = await listen<string>('menu-event', () => {
      throw new Error('broken listener');
    });
    const stopB = await listen<string>('menu-event', (e) => seen.push(e.payload));
    const stopC = await listen<string>('file-opened', (e) => seen.push(`file:${e.payload}`));

    window.__PENWICK_IPC__!.emit('menu-event', 'menu-save');
    expect(seen).toEqual(['menu-save']);

    stopB();
    window.__PENWICK_IPC__!.emit('menu-event', 'menu-open-file');
    expect(seen).toEqual(['menu-save']);
    expect(send).toHaveBeenLastCalledWith('event.unlisten', expect.anything());
    stopA();
    stopC();
  });
});
