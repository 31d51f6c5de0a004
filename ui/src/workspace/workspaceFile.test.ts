import { describe, expect, it } from 'vitest';
import { serializeWorkspace, validateWorkspace, type WorkspaceSnapshot } from './workspaceFile';

const valid = () => ({
  schemaVersion: 1,
  view: {},
  tree: [],
  tabs: {},
});

describe('validateWorkspace', () => {
  const NOT_OBJECT = 'Invalid workspace file: not an object';
  const NO_VERSION = 'Invalid workspace file: missing schemaVersion';
  const NO_VIEW = 'Invalid workspace file: missing view';
  const NO_ARRAY = 'Invalid workspace file: tree must be an array';
  const NO_TABS = 'Invalid workspace file: missing tabs';
  const NESTED = 'Invalid workspace file: nested folders are not allowed (two-level rule)';
  const folder = (children?: unknown[]) => ({
    type: 'folder',
    id: 'f',
    name: 'F',
    expanded: true,
    ...(children ? { children } : {}),
  });

  it.each<[string, unknown, string]>([
    ['null', null, NOT_OBJECT],
    ['false', false, NOT_OBJECT],
    ['zero', 0, NOT_OBJECT],
    ['the empty string', '', NOT_OBJECT],
    ['a number', 5, NOT_OBJECT],
    ['a string', 'workspace', NOT_OBJECT],
    ['a list', [1, 2], NO_VERSION],
    ['no schemaVersion', { view: {}, tree: [], tabs: {} }, NO_VERSION],
    ['a string schemaVersion', { ...valid(), schemaVersion: '1' }, NO_VERSION],
    ['schemaVersion 2', { ...valid(), schemaVersion: 2 }, 'Unsupported workspace schema version: 2. Expected 1.'],
    ['schemaVersion 0', { ...valid(), schemaVersion: 0 }, 'Unsupported workspace schema version: 0. Expected 1.'],
    ['no view', { ...valid(), view: undefined }, NO_VIEW],
    ['a null view', { ...valid(), view: null }, NO_VIEW],
    ['a string view', { ...valid(), view: 'x' }, NO_VIEW],
    ['no tree', { ...valid(), tree: undefined }, NO_ARRAY],
    ['an object tree', { ...valid(), tree: {} }, NO_ARRAY],
    ['no tabs', { ...valid(), tabs: undefined }, NO_TABS],
    ['null tabs', { ...valid(), tabs: null }, NO_TABS],
    ['numeric tabs', { ...valid(), tabs: 3 }, NO_TABS],
    ['a folder in a folder', { ...valid(), tree: [folder([folder([])])] }, NESTED],
    ['a folder after files', { ...valid(), tree: [folder([{ type: 'file' }, folder()])] }, NESTED],
  ])('refuses %s', (_name, value, message) => {
    expect(() => validateWorkspace(value)).toThrow(new Error(message));
  });

  it('checks in order: the first failing check names the fault', () => {
    expect(() => validateWorkspace({ schemaVersion: 3, tree: 'no' })).toThrow(
      'Unsupported workspace schema version: 3. Expected 1.',
    );
    expect(() => validateWorkspace({ schemaVersion: 1, tree: 'no' })).toThrow(NO_VIEW);
    expect(() => validateWorkspace({ schemaVersion: 1, view: {}, tree: [folder([folder()])] })).toThrow(
      NO_TABS,
    );
  });

  it.each<[string, unknown]>([
    ['the minimal record', valid()],
    ['a folder without children', { ...valid(), tree: [folder()] }],
    ['a folder with files', { ...valid(), tree: [folder([{ type: 'file', id: 'a', path: '/a.md' }])] }],
    ['entries that are not nodes', { ...valid(), tree: [null, 3, { type: 'folder', children: 'x' }] }],
    ['unchecked members of view and tabs', { ...valid(), view: { mode: 42 }, tabs: { order: 'x' } }],
  ])('accepts %s and returns it unchanged', (_name, value) => {
    const copy = structuredClone(value);
    expect(validateWorkspace(value)).toBe(value);
    expect(value).toEqual(copy);
  });
});

describe('serializeWorkspace', () => {
  const snapshot: WorkspaceSnapshot = {
    schemaVersion: 1,
    createdAt: '2026-01-02T03:04:05.006Z',
    updatedAt: '2000-01-01T00:00:00.000Z',
    view: {
      filesPanelVisible: true,
      filesPanelWidth: 260,
      mode: 'editor',
      wordWrap: false,
      lineNumbers: true,
      autoSave: false,
      previewZoom: 120,
    },
    tree: [
      { type: 'file', id: 'a', path: '/notes/Über.md' },
      { type: 'folder', id: 'f', name: 'Ideen ✨', expanded: false, children: [] },
    ],
    tabs: {
      order: ['a'],
      activeId: 'a',
      state: { a: { cursor: [2, 5], scrollTop: 40, previewScrollTop: 0, selection: null } },
    },
  };
  const now = new Date(Date.UTC(2026, 11, 15, 10, 0, 0, 7));

  it('writes the fixture byte for byte', () => {
    expect(serializeWorkspace(snapshot, now)).toBe(
      [
        '{',
        '  "schemaVersion": 1,',
        '  "createdAt": "2026-01-02T03:04:05.006Z",',
        '  "updatedAt": "2026-12-15T10:00:00.007Z",',
        '  "view": {',
        '    "filesPanelVisible": true,',
        '    "filesPanelWidth": 260,',
        '    "mode": "editor",',
        '    "wordWrap": false,',
        '    "lineNumbers": true,',
        '    "autoSave": false,',
        '    "previewZoom": 120',
        '  },',
        '  "tree": [',
        '    {',
        '      "type": "file",',
        '      "id": "a",',
        '      "path": "/notes/Über.md"',
        '    },',
        '    {',
        '      "type": "folder",',
        '      "id": "f",',
        '      "name": "Ideen ✨",',
        '      "expanded": false,',
        '      "children": []',
        '    }',
        '  ],',
        '  "tabs": {',
        '    "order": [',
        '      "a"',
        '    ],',
        '    "activeId": "a",',
        '    "state": {',
        '      "a": {',
        '        "cursor": [',
        '          2,',
        '          5',
        '        ],',
        '        "scrollTop": 40,',
        '        "previewScrollTop": 0,',
        '        "selection": null',
        '      }',
        '    }',
        '  }',
        '}',
      ].join('\n'),
    );
  });

  it('stamps a record without createdAt with the time of writing, 24 characters', () => {
    const written = JSON.parse(serializeWorkspace({ ...snapshot, createdAt: '' }, now));
    expect(written.createdAt).toBe('2026-12-15T10:00:00.007Z');
    expect(written.updatedAt).toBe(written.createdAt);
    expect(written.updatedAt).toHaveLength(24);
  });

  it('puts known members in their order whatever order they came in, keeping others', () => {
    const shuffled = {
      tabs: { state: { a: { selection: null, cursor: [0, 1] } }, activeId: 'a', order: [] },
      view: { previewZoom: 90, mode: 'preview', filesPanelVisible: false },
      tree: [{ path: '/x', id: 'x', type: 'file', isMissing: true, extra: 1 }],
      schemaVersion: 1,
      createdAt: '2026-01-01T00:00:00.000Z',
    } as unknown as WorkspaceSnapshot;
    const text = serializeWorkspace(shuffled, now);
    const parsed = JSON.parse(text);
    expect(Object.keys(parsed)).toEqual(['schemaVersion', 'createdAt', 'updatedAt', 'view', 'tree', 'tabs']);
    expect(Object.keys(parsed.view)).toEqual(['filesPanelVisible', 'mode', 'previewZoom']);
    expect(Object.keys(parsed.tabs)).toEqual(['order', 'activeId', 'state']);
    expect(Object.keys(parsed.tabs.state.a)).toEqual(['cursor', 'selection']);
    // Tree nodes keep the members and the order they were read with.
    expect(Object.keys(parsed.tree[0])).toEqual(['path', 'id', 'type', 'isMissing', 'extra']);
    expect(text.endsWith('}')).toBe(true);
  });

  it('leaves the snapshot it is given untouched', () => {
    const copy = structuredClone(snapshot);
    serializeWorkspace(snapshot, now);
    expect(snapshot).toEqual(copy);
  });
});
