// The one road from the page to the shell. Every call is a message to the script message
// handler "penwick" of the web view; the shell answers each message exactly once, resolving
// with the JSON result or rejecting with the error text.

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

/** Sends a command to the shell. Rejects with the shell's error text (a string). */
export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  let reply: Promise<unknown>;
  try {
    reply = handler().postMessage(JSON.stringify({ cmd, args }));
  } catch (e) {
    throw errorText(e);
  }
  try {
    return (await reply) as T;
  } catch (e) {
    throw errorText(e);
  }
}
