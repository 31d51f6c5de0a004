// The one road from the page to the shell. The shell places a script in the top frame of its
// own page that alone can reach it (`window.__PENWICK_BRIDGE__`); every call goes through it,
// and the shell answers each exactly once, resolving with the JSON result or rejecting with the
// error text.

export type InvokeArgs = Record<string, unknown>;

interface ShellBridge {
  /** One call: {cmd, args} as one JSON text, or a large document to save as the text itself. */
  invoke(cmd: string, args: InvokeArgs): Promise<unknown>;
  send(message: string): Promise<unknown>;
  /** Admits the page's own style elements under the content policy. */
  styleNonce: string;
}

declare global {
  interface Window {
    __PENWICK_BRIDGE__?: ShellBridge;
  }
}

function bridge(): ShellBridge {
  const b = window.__PENWICK_BRIDGE__;
  if (!b) throw new Error('the Penwick shell is not available');
  return b;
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
    reply = bridge().invoke(cmd, args);
  } catch (e) {
    throw errorText(e);
  }
  try {
    return (await reply) as T;
  } catch (e) {
    throw errorText(e);
  }
}

/** The nonce a style element of the page needs, or undefined outside the shell. */
export function styleNonce(): string | undefined {
  return window.__PENWICK_BRIDGE__?.styleNonce;
}
