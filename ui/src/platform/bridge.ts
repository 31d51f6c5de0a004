// The one road from the page to the shell. Every call is a message to the script message
// handler "penwick" of the web view (a large one is posted to the shell's scheme instead); the
// shell answers each message exactly once, resolving with the JSON result or rejecting with
// the error text.

export type InvokeArgs = Record<string, unknown>;

interface MessageHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { penwick?: MessageHandler } };
  }
}

function handler(): MessageHandler {
  const h = window.webkit?.messageHandlers?.penwick;
  if (!h) throw new Error('the Penwick shell is not available');
  return h;
}

function errorText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

// Messages from this size on (a whole document) are posted to the shell's own scheme instead:
// WebKit carries a large request body several times faster than a large script message.
const LARGE_MESSAGE = 1 << 20;
const POST_ADDRESS = '/__penwick/ipc';

async function post(message: string): Promise<unknown> {
  const response = await fetch(POST_ADDRESS, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'Penwick-Call': '1' },
    body: message,
  });
  const reply = (await response.json()) as { ok: boolean; value?: unknown; error?: string };
  if (!reply.ok) throw reply.error;
  return reply.value;
}

function send(message: string): Promise<unknown> {
  const h = handler();
  return message.length >= LARGE_MESSAGE ? post(message) : h.postMessage(message);
}

/** Sends a command to the shell. Rejects with the shell's error text (a string). */
export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  let reply: Promise<unknown>;
  try {
    reply = send(JSON.stringify({ cmd, args }));
  } catch (e) {
    throw errorText(e);
  }
  try {
    return (await reply) as T;
  } catch (e) {
    throw errorText(e);
  }
}
