import { beforeEach, describe, expect, it, vi } from 'vitest';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { disk, resetPlatform } from '../../test/fakePlatform';
import { openFromPath } from './openFromPath';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

const editor = () => useEditorStore.getState();
const workspace = () => useWorkspaceStore.getState();
const active = () => editor().tabs.find((t) => t.id === editor().activeTabId)!;

const workspaceText = JSON.stringify({
  schemaVersion: 1,
  view: { mode: 'preview' },
  tree: [{ type: 'file', id: 'n1', path: '/p/in-workspace.md' }],
  tabs: { order: ['n1'], activeId: 'n1', state: {} },
});

beforeEach(() => {
  resetStores();
  resetPlatform();
});

describe('openFromPath', () => {
  it('loads a .pnws file as a workspace', async () => {
    disk.set('/p/project.pnws', workspaceText);
    disk.set('/p/in-workspace.md', 'inside');
    await openFromPath('/p/project.pnws');
    expect(workspace().workspacePath).toBe('/p/project.pnws');
    expect(editor().mode).toBe('preview');
    expect(active()).toMatchObject({ filePath: '/p/in-workspace.md', content: 'inside', fileId: 'n1' });
  });

  it('opens a file whose extension is PNWS in capitals as a document', async () => {
    disk.set('/p/OLD.PNWS', workspaceText);
    await openFromPath('/p/OLD.PNWS');
    expect(workspace().workspacePath).toBeNull();
    expect(active()).toMatchObject({ filePath: '/p/OLD.PNWS', content: workspaceText, isDirty: false });
    expect(active().fileId).toBe(workspace().tree[0].id);
  });

  it('fills the pristine tab instead of adding one', async () => {
    disk.set('/d/a.md', 'A');
    const pristine = editor().activeTabId;
    await openFromPath('/d/a.md');
    expect(editor().tabs).toHaveLength(1);
    expect(active()).toMatchObject({ id: pristine, filePath: '/d/a.md', content: 'A' });
  });

  it('activates the tab already showing the path, which keeps its text and dirty flag', async () => {
    disk.set('/d/a.md', 'on disk');
    await openFromPath('/d/a.md');
    editor().setContent('edited');
    editor().addTab({ content: 'other' });
    await openFromPath('/d/a.md');
    expect(editor().tabs).toHaveLength(2);
    expect(active()).toMatchObject({ filePath: '/d/a.md', content: 'edited', isDirty: true });
  });

  it.each([
    ['an unreadable document', '/d/missing.md'],
    ['an unreadable workspace', '/d/missing.pnws'],
  ])('fails for %s and adds nothing', async (_name, path) => {
    await expect(openFromPath(path)).rejects.toBe('No such file or directory (os error 2)');
    expect(workspace().tree).toEqual([]);
    expect(editor().tabs).toHaveLength(1);
  });
});
