// A stand-in for '@/platform' in page tests: an in-memory disk, key-value stores, dialogs that
// answer what a test queues, and events that a test emits.
//   vi.mock('@/platform', () => import('../../test/fakePlatform'));
import { vi } from 'vitest';

type Callback = (event: { event: string; id: number; payload: unknown }) => void;

export const disk = new Map<string, string>();
const listeners = new Map<number, { event: string; callback: Callback }>();
const stores = new Map<string, Map<string, unknown>>();
let nextId = 1;

const notFound = () => 'No such file or directory (os error 2)';

export const readFile = vi.fn(async (path: string) => {
  const text = disk.get(path);
  if (text === undefined) throw notFound();
  return text;
});
export const writeFile = vi.fn(async (path: string, content: string) => {
  disk.set(path, content);
  return null;
});
export const renameFile = vi.fn(async (oldPath: string, newPath: string) => {
  const text = disk.get(oldPath);
  if (text === undefined) throw notFound();
  disk.delete(oldPath);
  disk.set(newPath, text);
  return null;
});
export const getOpenedFiles = vi.fn(async (): Promise<string[]> => []);
export const invoke = vi.fn(async () => null);
export const styleNonce = (): string | undefined => undefined;
export const convertFileSrc = (path: string) => `asset://localhost${path}`;

export const listen = vi.fn(async (event: string, callback: Callback) => {
  const id = nextId++;
  listeners.set(id, { event, callback });
  return () => void listeners.delete(id);
});

/** Delivers an event to the page's listeners, as the shell does. */
export function emit(event: string, payload: unknown): void {
  for (const [id, l] of [...listeners]) if (l.event === event) l.callback({ event, id, payload });
}
export const listenerCount = (event: string) =>
  [...listeners.values()].filter((l) => l.event === event).length;

export class Store {
  readonly values: Map<string, unknown>;
  constructor(readonly path: string) {
    this.values = stores.get(path) ?? new Map();
    stores.set(path, this.values);
  }
  get = vi.fn(async (key: string) => structuredClone(this.values.get(key)));
  set = vi.fn(async (key: string, value: unknown) => {
    this.values.set(key, structuredClone(value));
    return null;
  });
  delete = vi.fn(async (key: string) => this.values.delete(key));
  clear = vi.fn(async () => void this.values.clear());
  entries = vi.fn(async () => [...this.values.entries()]);
  save = vi.fn(async () => {
    storeSaves.count++;
    return null;
  });
}
export const storeSaves = { count: 0 };
/** The values kept in a store file, as a later load would see them. */
export const storeValues = (path: string) => stores.get(path) ?? new Map<string, unknown>();

export const store = {
  load: vi.fn(async (path: string) => new Store(path)),
};

export const dialog = {
  open: vi.fn(async (_options?: unknown): Promise<string | string[] | null> => null),
  save: vi.fn(async (_options?: unknown): Promise<string | null> => null),
  ask: vi.fn(async () => false),
  message: vi.fn(async (_text?: string, _options?: unknown) => null),
  confirm: vi.fn(async (_question?: string) => false),
};

export const appWindow = {
  getTitle: vi.fn(async () => 'Untitled — Penwick'),
  setTitle: vi.fn(async (_title: string) => null),
  toggleMaximize: vi.fn(async () => null),
};

export const fs = { watch: vi.fn(async () => () => {}) };
export const opener = { openUrl: vi.fn(async () => null), revealItemInDir: vi.fn(async () => null) };
export const webview = { print: vi.fn(async () => null) };

/** Empties the disk, the stores and the listeners, and puts every fake back to its default. */
export function resetPlatform(): void {
  disk.clear();
  listeners.clear();
  stores.clear();
  storeSaves.count = 0;
  // mockReset puts back the implementation each fake was made with.
  for (const fn of [readFile, writeFile, renameFile, getOpenedFiles, invoke, listen, store.load]) {
    fn.mockReset();
  }
  for (const group of [dialog, appWindow, fs, opener, webview]) {
    for (const fn of Object.values(group)) fn.mockReset();
  }
  dialog.open.mockResolvedValue(null);
  dialog.save.mockResolvedValue(null);
  appWindow.getTitle.mockResolvedValue('Untitled — Penwick');
  appWindow.setTitle.mockResolvedValue(null);
}
