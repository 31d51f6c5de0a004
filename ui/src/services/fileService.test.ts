import { beforeEach, describe, expect, it, vi } from 'vitest';
import { dialog, readFile, renameFile, writeFile } from '@/platform';
import { fileService } from './fileService';

vi.mock('@/platform', () => ({
  dialog: { open: vi.fn(), save: vi.fn() },
  readFile: vi.fn(),
  writeFile: vi.fn(),
  renameFile: vi.fn(),
}));

const open = vi.mocked(dialog.open);
const save = vi.mocked(dialog.save);

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(readFile).mockResolvedValue('text');
  vi.mocked(writeFile).mockResolvedValue(null);
  vi.mocked(renameFile).mockResolvedValue(null);
});

describe('openFile', () => {
  it('asks for one file with the Markdown and JSON filters, then reads it', async () => {
    open.mockResolvedValue('/docs/a.md');
    await expect(fileService.openFile()).resolves.toEqual({ path: '/docs/a.md', content: 'text' });
    expect(open).toHaveBeenCalledWith(
      expect.objectContaining({
        multiple: false,
        filters: [
          { name: 'Markdown', extensions: ['md', 'markdown', 'txt'] },
          { name: 'JSON', extensions: ['json'] },
        ],
      }),
    );
    expect(readFile).toHaveBeenCalledWith('/docs/a.md');
  });

  it.each([[null], [['/a.md', '/b.md']]])('gives null and reads nothing for the answer %j', async (answer) => {
    open.mockResolvedValue(answer);
    await expect(fileService.openFile()).resolves.toBeNull();
    expect(readFile).not.toHaveBeenCalled();
  });

  it('rejects with the read error unchanged', async () => {
    open.mockResolvedValue('/docs/a.md');
    vi.mocked(readFile).mockRejectedValue('No such file or directory (os error 2)');
    await expect(fileService.openFile()).rejects.toBe('No such file or directory (os error 2)');
  });
});

describe('saveFileAs', () => {
  it.each([
    [undefined, 'untitled.md'],
    ['untitled.json', 'untitled.json'],
  ])('with default name %s proposes %s and writes to the chosen path', async (name, proposed) => {
    save.mockResolvedValue('/docs/new.md');
    await expect(fileService.saveFileAs('body', name)).resolves.toBe('/docs/new.md');
    expect(save).toHaveBeenCalledWith({
      filters: [
        { name: 'Markdown', extensions: ['md'] },
        { name: 'JSON', extensions: ['json'] },
      ],
      defaultPath: proposed,
    });
    expect(writeFile).toHaveBeenCalledWith('/docs/new.md', 'body');
  });

  it('writes nothing and gives null when cancelled', async () => {
    save.mockResolvedValue(null);
    await expect(fileService.saveFileAs('body')).resolves.toBeNull();
    expect(writeFile).not.toHaveBeenCalled();
  });

  it('rejects with the write error and returns no path', async () => {
    save.mockResolvedValue('/ro/new.md');
    vi.mocked(writeFile).mockRejectedValue('Permission denied (os error 13)');
    await expect(fileService.saveFileAs('body')).rejects.toBe('Permission denied (os error 13)');
  });
});

describe('the plain commands', () => {
  it('saveFile, readFile and renameFileOnDisk pass their arguments and failures through', async () => {
    await fileService.saveFile('/a.md', 'x');
    expect(writeFile).toHaveBeenCalledWith('/a.md', 'x');
    await expect(fileService.readFile('/a.md')).resolves.toBe('text');
    await fileService.renameFileOnDisk('/a.md', '/b.md');
    expect(renameFile).toHaveBeenCalledWith('/a.md', '/b.md');
    vi.mocked(renameFile).mockRejectedValue('File exists (os error 17)');
    await expect(fileService.renameFileOnDisk('/a.md', '/b.md')).rejects.toBe('File exists (os error 17)');
    vi.mocked(writeFile).mockRejectedValue('out of memory');
    await expect(fileService.saveFile('/a.md', 'x')).rejects.toBe('out of memory');
  });
});
