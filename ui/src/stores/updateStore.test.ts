import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { VERSION_ENDPOINT } from '@/config';
import { resetStores } from './resetStores';
import { useUpdateStore } from './updateStore';

const fetchMock = vi.fn();
const jsonResponse = (body: unknown, status = 200) =>
  new Response(typeof body === 'string' ? body : JSON.stringify(body), { status });

beforeEach(() => {
  resetStores();
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

const check = () => useUpdateStore.getState().checkForUpdates();
const state = () => {
  const { updateAvailable, downloadUrl } = useUpdateStore.getState();
  return { updateAvailable, downloadUrl };
};

describe('checkForUpdates', () => {
  it('announces a newer version in one store update', async () => {
    fetchMock.mockResolvedValue(jsonResponse({ version: '1.2.0', downloadUrl: 'https://example.org/dl', notes: 'x' }));
    const listener = vi.fn();
    useUpdateStore.subscribe(listener);
    await check();
    expect(fetchMock).toHaveBeenCalledWith(VERSION_ENDPOINT);
    expect(state()).toEqual({ updateAvailable: true, downloadUrl: 'https://example.org/dl' });
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['the same version', () => jsonResponse({ version: '1.0.0', downloadUrl: 'https://example.org/dl' })],
    ['an older version', () => jsonResponse({ version: '0.9.9', downloadUrl: 'https://example.org/dl' })],
    ['a numeric version', () => jsonResponse({ version: 2, downloadUrl: 'https://example.org/dl' })],
    ['no downloadUrl', () => jsonResponse({ version: '2.0.0' })],
    ['a non-https downloadUrl', () => jsonResponse({ version: '2.0.0', downloadUrl: 'file:///bin/sh' })],
    ['a malformed downloadUrl', () => jsonResponse({ version: '2.0.0', downloadUrl: 'not a url' })],
    ['status 404', () => jsonResponse({ version: '2.0.0', downloadUrl: 'https://example.org/dl' }, 404)],
    ['a body that is not JSON', () => jsonResponse('<html>')],
    ['a JSON array', () => jsonResponse([1, 2])],
    ['JSON null', () => jsonResponse('null')],
  ])('changes nothing and stays silent for %s', async (_, response) => {
    const log = vi.spyOn(console, 'error');
    const warn = vi.spyOn(console, 'warn');
    fetchMock.mockResolvedValue(response());
    await expect(check()).resolves.toBeUndefined();
    expect(state()).toEqual({ updateAvailable: false, downloadUrl: '' });
    expect(log).not.toHaveBeenCalled();
    expect(warn).not.toHaveBeenCalled();
  });

  it('stays silent without network', async () => {
    fetchMock.mockRejectedValue(new TypeError('Load failed'));
    await expect(check()).resolves.toBeUndefined();
    expect(state().updateAvailable).toBe(false);
  });
});
