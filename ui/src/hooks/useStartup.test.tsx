import { render } from '@testing-library/react';
import { StrictMode } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as platform from '@/platform';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { useUpdateStore } from '@/stores/updateStore';
import { openFromPath } from '@/documents/openFromPath';
import { restoreSession } from '@/workspace/session';
import { disk, emit, listenerCount, resetPlatform } from '../../test/fakePlatform';
import { FILE_OPENED_EVENT, useStartup } from './useStartup';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

function Frame() {
  useStartup(restoreSession, openFromPath);
  return null;
}

const paths = () => useEditorStore.getState().tabs.map((t) => t.filePath);

beforeEach(() => {
  resetStores();
  resetPlatform();
  // The real check would go to the network.
  useUpdateStore.setState({ checkForUpdates: vi.fn(async () => {}) });
});

describe('useStartup', () => {
  it('under strict mode restores once, opens queued and announced files, checks once, and stops listening at unmount', async () => {
    const check = vi.fn(async () => {});
    useUpdateStore.setState({ checkForUpdates: check });
    const restore = vi.fn(restoreSession);
    disk.set('/q/a.md', 'A');
    disk.set('/q/b.md', 'B');
    disk.set('/live.md', 'live');
    vi.mocked(platform.getOpenedFiles).mockResolvedValueOnce(['/q/a.md', '/q/b.md']);
    function StrictFrame() {
      useStartup(restore, openFromPath);
      return null;
    }
    const { unmount } = render(
      <StrictMode>
        <StrictFrame />
      </StrictMode>,
    );
    await vi.waitFor(() => expect(check).toHaveBeenCalled());
    expect(restore).toHaveBeenCalledTimes(1);
    expect(platform.getOpenedFiles).toHaveBeenCalledTimes(1);
    expect(paths()).toEqual(['/q/a.md', '/q/b.md']);
    expect(listenerCount(FILE_OPENED_EVENT)).toBe(1);

    emit(FILE_OPENED_EVENT, '/live.md');
    await vi.waitFor(() => expect(paths()).toEqual(['/q/a.md', '/q/b.md', '/live.md']));
    unmount();
    await Promise.resolve();
    expect(listenerCount(FILE_OPENED_EVENT)).toBe(0);
    expect(check).toHaveBeenCalledTimes(1);
  });

  it('opens handed-over files only after the session has come back', async () => {
    disk.set('/s/session.md', 'from the session');
    disk.set('/q/handed.md', 'handed over');
    const store = await platform.store.load('penwick-store.json');
    await store.set('workspace', {
      schemaVersion: 1,
      view: {},
      tree: [{ type: 'file', id: 's', path: '/s/session.md' }],
      tabs: { order: ['s'], activeId: 's', state: {} },
    });
    vi.mocked(platform.getOpenedFiles).mockResolvedValueOnce(['/q/handed.md']);
    render(<Frame />);
    await vi.waitFor(() => expect(paths()).toEqual(['/s/session.md', '/q/handed.md']));
    const active = useEditorStore.getState().activeTabId;
    expect(useEditorStore.getState().tabs.at(-1)!.id).toBe(active);
  });

  it('ignores announcements that are not paths', async () => {
    render(<Frame />);
    await vi.waitFor(() => expect(listenerCount(FILE_OPENED_EVENT)).toBe(1));
    await vi.waitFor(() => expect(platform.getOpenedFiles).toHaveBeenCalled());
    const readsBefore = vi.mocked(platform.readFile).mock.calls.length;
    for (const payload of [42, null, '', { path: '/x.md' }]) emit(FILE_OPENED_EVENT, payload);
    await new Promise((r) => setTimeout(r, 0));
    expect(vi.mocked(platform.readFile).mock.calls.length).toBe(readsBefore);
  });
});
