import { invoke } from './bridge';
import { openChannel } from './events';

export type WatchEventKind =
  | 'any'
  | 'other'
  | { access: unknown }
  | { create: unknown }
  | { modify: unknown }
  | { remove: unknown };

export interface FileWatchEvent {
  type: WatchEventKind;
  paths: string[];
  attrs: Record<string, unknown>;
}
export interface WatchOptions {
  delayMs?: number;
  recursive?: boolean;
}
export type UnwatchFn = () => void;

/** Watches paths (not recursive); changes are collected and reported once the delay has passed. */
export async function watch(
  paths: string | string[],
  callback: (event: FileWatchEvent) => void,
  options: WatchOptions = {},
): Promise<UnwatchFn> {
  const channel = openChannel((m) => callback(m as FileWatchEvent));
  let rid: number;
  try {
    rid = await invoke<number>('fs.watch', {
      paths: Array.isArray(paths) ? paths : [paths],
      options: { delayMs: options.delayMs ?? 2000, recursive: options.recursive ?? false },
      channel: channel.id,
    });
  } catch (e) {
    channel.close();
    throw e;
  }
  return () => {
    channel.close();
    invoke('resources.close', { rid }).catch(() => {});
  };
}
