import { describe, expect, it } from 'vitest';
import { windowTitle } from './windowTitle';

describe('windowTitle', () => {
  it.each([
    ['an untitled clean tab', null, null, false, 'Untitled — Penwick'],
    ['an untitled dirty tab', null, null, true, 'Untitled• — Penwick'],
    ['a clean file', null, '/a/b.md', false, 'b.md — Penwick'],
    ['a dirty file', null, '/notes/plan.md', true, 'plan.md• — Penwick'],
    ['a Windows path', null, 'C:\\docs\\a.md', false, 'a.md — Penwick'],
    ['an open workspace, whatever the tab', '/w/project.pnws', '/notes/plan.md', true, 'project — Penwick'],
    ['a workspace name with .pnws twice', '/w/a.pnws.pnws', null, false, 'a.pnws — Penwick'],
  ])('%s', (_, workspacePath, filePath, isDirty, expected) => {
    expect(windowTitle({ workspacePath, filePath, isDirty })).toBe(expected);
  });
});
