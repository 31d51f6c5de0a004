import { describe, expect, it } from 'vitest';
import { menuEntries } from './menuItems';

const labels = (isMac: boolean) =>
  menuEntries([], 'file', isMac).map((e) => (e === 'separator' ? '—' : e.label));

describe('the reveal item', () => {
  it.each([
    [true, 'Reveal in Finder'],
    [false, 'Show in Files'],
  ])('on a Mac %s reads %j', (isMac, label) => {
    expect(labels(isMac)).toEqual(['Open', label, 'Rename', '—', 'Remove from Panel', '—', 'New Virtual Folder']);
  });
});
