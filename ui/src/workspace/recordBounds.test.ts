import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as platform from '@/platform';
import { useEditorStore } from '@/stores/editorStore';
import { resetStores } from '@/stores/resetStores';
import { useWorkspaceStore } from '@/stores/workspaceStore';
import { disk, resetPlatform } from '../../test/fakePlatform';
import { MAX_PATH_BYTES, MAX_TEXT_LENGTH, overlongText } from './recordBounds';
import { restoreSession, SESSION_KEY, STORE_FILE } from './session';
import { validateWorkspace } from './workspaceFile';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

const file = (path: string, extra: object = {}) => ({ type: 'file', id: 'a', path, ...extra });
const folder = (name: string, children: unknown[] = []) => ({ type: 'folder', id: 'f', name, expanded: true, children });
const record = (tree: unknown[], tabs: object = {}) => ({ schemaVersion: 1, view: {}, tree, tabs });
const chars = (n: number, c = 'x') => c.repeat(n);
const path = (bytes: number, c = 'x') => '/' + c.repeat(bytes - 1); // c of one byte
const PATH = `is longer than ${MAX_PATH_BYTES} bytes, the system's limit for a path`;
const TEXT = `is longer than ${MAX_TEXT_LENGTH} characters`;

// [case, record, what is too long (null: within the bounds)]
const cases: [string, unknown, string | null][] = [
  ['a path of PATH_MAX bytes', record([file(path(MAX_PATH_BYTES))]), null],
  ['a path one byte longer', record([file(path(MAX_PATH_BYTES + 1))]), `tree[0].path ${PATH}`],
  ['a path of 10,000,000 characters', record([file(path(10_000_000))]), `tree[0].path ${PATH}`],
  // 1366 characters of three bytes each after the slash: 4099 bytes, few characters but past the path's bound.
  ['a path of few characters and many bytes', record([file('/' + chars(1366, '\u20ac'))]), `tree[0].path ${PATH}`],
  ['a path of four-byte characters within the bytes', record([file('/' + chars(1023, '\u{1f680}'))]), null],
  ['a path in a folder', record([folder('F', [file('/ok'), file(path(MAX_PATH_BYTES + 1))])]), `tree[0].children[1].path ${PATH}`],
  ['a folder name of the text bound', record([folder(chars(MAX_TEXT_LENGTH))]), null],
  ['a folder name of 30,000,000 characters', record([folder(chars(30_000_000))]), `tree[0].name ${TEXT}`],
  ['an id', record([file('/a'), { ...file('/b'), id: chars(MAX_TEXT_LENGTH + 1) }]), `tree[1].id ${TEXT}`],
  ['an unknown member of a node', record([file('/a', { note: chars(MAX_TEXT_LENGTH + 1) })]), `tree[0].note ${TEXT}`],
  ['a "path" member of a folder, a text', record([folder('F'), { ...folder('G'), path: chars(MAX_TEXT_LENGTH) }]), null],
  ['an id in tabs.order', record([], { order: ['a', chars(MAX_TEXT_LENGTH + 1)] }), `tabs.order[1] ${TEXT}`],
  ['tabs.activeId', record([], { activeId: chars(MAX_TEXT_LENGTH + 1) }), `tabs.activeId ${TEXT}`],
  ['a key of tabs.state', record([], { state: { [chars(MAX_TEXT_LENGTH + 1)]: {} } }), `a member name in tabs.state ${TEXT}`],
  ['a view member', { ...record([]), view: { mode: chars(MAX_TEXT_LENGTH + 1) } }, `view.mode ${TEXT}`],
  ['createdAt', { ...record([]), createdAt: chars(MAX_TEXT_LENGTH + 1) }, `createdAt ${TEXT}`],
  ['the first of two in the order of the text', record([folder(chars(5000)), file(path(5000))]), `tree[0].name ${TEXT}`],
];

describe('the bounds of a record', () => {
  it.each(cases)('%s', (_name, value, found) => {
    expect(overlongText(value)).toBe(found);
  });

  it.each(cases)('a workspace file with %s is refused saying what was too long', (_name, value, found) => {
    if (found === null) expect(validateWorkspace(value)).toBe(value);
    else expect(() => validateWorkspace(value)).toThrow(new Error(`Invalid workspace file: ${found}`));
  });
});

describe('a session past the bounds', () => {
  beforeEach(() => {
    resetStores();
    resetPlatform();
  });

  it.each(cases.filter(([, , found]) => found !== null))('with %s starts with the defaults', async (_name, value) => {
    disk.set('/ok', 'text');
    const session = await platform.store.load(STORE_FILE);
    await session.set(SESSION_KEY, value);
    const [editor, workspace] = [useEditorStore.getState(), useWorkspaceStore.getState()];
    await restoreSession();
    expect(useEditorStore.getState()).toBe(editor);
    expect(useWorkspaceStore.getState()).toBe(workspace);
    expect(platform.readFile).not.toHaveBeenCalled();
  });
});
