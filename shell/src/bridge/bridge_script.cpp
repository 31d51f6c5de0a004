/*
 * Builds the first page script by splicing the call key, the bridge path, the large-message
 * threshold and the style nonce into a fixed JavaScript body. In the page, `invoke` picks one of
 * three roads: a large write_file posted as raw text, another large message posted as JSON, or any
 * other message sent to the script message handler with the key in front. Each road turns the
 * shell's reply into a resolved value or a rejection.
 */
#include "bridge/bridge_script.h"

#include "bridge/page_secrets.h"

namespace penwick {

// The handler, fetch and Array join are bound once when the script runs, so the bridge keeps
// calling the originals even if page code replaces them later.
std::string bridge_page_script() {
  const PageSecrets &secrets = page_secrets();
  // A handler reply is [ok, value, pieces]; with pieces true the value is an array joined with ''.
  // The threshold compares `message.length`, which counts UTF-16 units.
  return R"js((() => {
  const key = ')js" + secrets.call_key + R"js(';
  const handler = window.webkit.messageHandlers.penwick;
  const postMessage = handler.postMessage.bind(handler);
  const fetchFromShell = window.fetch.bind(window);
  // A large string comes as its pieces, flagged by a third element.
  const join = Function.prototype.call.bind(Array.prototype.join);
  const value = (reply) => (reply[2] === true ? join(reply[1], '') : reply[1]);
  const settle = (reply) => (reply[0] ? value(reply) : Promise.reject(value(reply)));
  const viaMessage = (message) => postMessage(key + message).then(settle);
  const viaPost = (message) =>
    fetchFromShell(')js" + bridge_path + R"js(', {
      method: 'POST',
      body: message,
      headers: { 'Content-Type': 'application/json', 'Penwick-Call': key },
    })
      .then((response) => response.json())
      .then((reply) => (reply.ok ? reply.value : Promise.reject(reply.error)));
  const large = )js" + std::to_string(large_message) + R"js(;
  const send = (message) => (message.length >= large ? viaPost(message) : viaMessage(message));
  // A large document to save goes as the body itself, its path in a header. Text that is not
  // well-formed takes the JSON road, which refuses it by name (a body would silently get U+FFFD).
  const wellFormed = (text) => typeof text === 'string' && text.isWellFormed();
  const postsDocument = (cmd, args) =>
    cmd === 'write_file' && args !== null && typeof args === 'object' &&
    wellFormed(args.path) && wellFormed(args.content) && args.content.length >= large;
  const viaDocument = (path, content) =>
    fetchFromShell(')js" + bridge_path + R"js(', {
      method: 'POST',
      body: content,
      headers: {
        'Content-Type': 'text/plain;charset=UTF-8',
        'Penwick-Call': key,
        'Penwick-Write': encodeURIComponent(path),
      },
    })
      .then((response) => response.json())
      .then((reply) => (reply.ok ? reply.value : Promise.reject(reply.error)));
  const invoke = (cmd, args) =>
    postsDocument(cmd, args)
      ? viaDocument(args.path, args.content)
      : send(JSON.stringify({ cmd, args }));
  Object.defineProperty(window, '__PENWICK_BRIDGE__', {
    value: Object.freeze({ invoke, send, styleNonce: ')js" + secrets.style_nonce + R"js(' }),
  });
})();)js";
}

} // namespace penwick
