import { invoke } from './bridge';

export interface PlatformEvent<T> {
  event: string;
  id: number;
  payload: T;
}
export type EventCallback<T> = (event: PlatformEvent<T>) => void;
export type UnlistenFn = () => void;

interface Inbox {
  emit(event: string, payload: unknown): void;
  deliver(channel: number, message: unknown): void;
}

declare global {
  interface Window {
    __PENWICK_IPC__?: Inbox;
  }
}

const listeners = new Map<number, { event: string; callback: EventCallback<unknown> }>();
const channels = new Map<number, (message: unknown) => void>();
let nextId = 1;

// The shell calls into this object to emit events and to feed message channels.
const inbox: Inbox = {
  emit(event, payload) {
    for (const [id, l] of [...listeners]) {
      if (l.event !== event) continue;
      // One failing listener must not keep the event from the others.
      try {
        l.callback({ event, id, payload });
      } catch (e) {
        console.error(e);
      }
    }
  },
  deliver(channel, message) {
    channels.get(channel)?.(message);
  },
};
if (typeof window !== 'undefined') window.__PENWICK_IPC__ = inbox;

/** Starts listening to a shell event; resolves with the function that stops listening. */
export async function listen<T>(event: string, callback: EventCallback<T>): Promise<UnlistenFn> {
  const id = nextId++;
  await invoke('event.listen', { event, handler: id });
  listeners.set(id, { event, callback: callback as EventCallback<unknown> });
  return () => {
    if (!listeners.delete(id)) return;
    invoke('event.unlisten', { event, eventId: id }).catch(() => {});
  };
}

/** A message channel: the shell delivers messages for a resource (a file watch) through it. */
export function openChannel(onMessage: (message: unknown) => void): { id: number; close(): void } {
  const id = nextId++;
  channels.set(id, onMessage);
  return { id, close: () => void channels.delete(id) };
}
