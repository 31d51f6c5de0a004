import { invoke } from './bridge';

/** A key-value store file in the application's data directory, loaded by the shell. */
export class Store {
  constructor(readonly rid: number) {}

  async get<T>(key: string): Promise<T | undefined> {
    const [value, exists] = await invoke<[T, boolean]>('store.get', { rid: this.rid, key });
    return exists ? value : undefined;
  }
  set(key: string, value: unknown) {
    return invoke<null>('store.set', { rid: this.rid, key, value });
  }
  delete(key: string) {
    return invoke<boolean>('store.delete', { rid: this.rid, key });
  }
  clear() {
    return invoke<null>('store.clear', { rid: this.rid });
  }
  entries<T>() {
    return invoke<[string, T][]>('store.entries', { rid: this.rid });
  }
  save() {
    return invoke<null>('store.save', { rid: this.rid });
  }
}

export async function load(path: string): Promise<Store> {
  return new Store(await invoke<number>('store.load', { path }));
}
