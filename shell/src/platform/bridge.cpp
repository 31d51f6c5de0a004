#include "platform/bridge.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "bridge/bridge_message.h"
#include "bridge/bridge_script.h"
#include "bridge/router.h"
#include "bridge/page_secrets.h"
#include "files/random_token.h"
#include "files/utf8.h"
#include "platform/gobject.h"
#include "platform/main_thread.h"
#include "platform/schemes.h"

namespace penwick::platform {
namespace {

constexpr const char *handler_name = "penwick";
constexpr const char *dropped = "the shell dropped the call unanswered";

std::string error_text(const Json &value) {
  return value.is_string() ? value.get<std::string>()
                           : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Answers one call exactly once, from any thread: the answer itself always leaves from the
// main thread. A responder dropped unanswered rejects, so that no promise of the page waits
// forever.
class OnceResponder final : public Responder {
public:
  using Sender = std::function<void(Json value, bool failed)>;
  explicit OnceResponder(Sender send) : send_(std::make_shared<Sender>(std::move(send))) {}
  ~OnceResponder() override { answer(dropped, true); }
  void resolve(Json value) override { answer(std::move(value), false); }
  void reject(Json value) override { answer(std::move(value), true); }

private:
  void answer(Json value, bool failed) {
    if (answered_.exchange(true))
      return;
    if (on_main_thread())
      return (*send_)(std::move(value), failed);
    auto shared_value = std::make_shared<Json>(std::move(value));
    post_to_main(
        [send = send_, shared_value, failed] { (*send)(std::move(*shared_value), failed); });
  }

  std::shared_ptr<Sender> send_;
  std::atomic<bool> answered_{false};
};

// --- routing ---

// The window and view whose page a message comes from, and where its calls go.
struct Endpoint {
  const Router &router;
  WebKitWebView *view;
  std::string window;
};

using Message = BridgeMessage;

constexpr const char *foreign_call = "the call did not come from a page of the application";

bool shows_own_page(const Endpoint &endpoint) {
  return is_app_url(webkit_web_view_get_uri(endpoint.view));
}

void route(Endpoint &endpoint, const char *data, std::size_t size,
           std::shared_ptr<Responder> responder) {
  endpoint.router.route(std::string_view(data, size), endpoint.window, shows_own_page(endpoint),
                        std::move(responder));
}

// --- the message handler ---

struct ReplyUnref {
  void operator()(WebKitScriptMessageReply *reply) const {
    if (reply)
      webkit_script_message_reply_unref(reply);
  }
};

bool is_large_string(const Json &value) {
  return value.is_string() && value.get_ref<const std::string &>().size() >= large_message;
}

// A large string (a whole document) as an array of pieces of at most 16 KiB, each cut at a
// character boundary, which the page's bridge script joins. WebKit carries many small strings
// to the page several times faster than one large one (10 MB: ~0.1 s against ~0.5 s here).
GObjectPtr<JSCValue> to_js_pieces(JSCContext *js, const std::string &text) {
  constexpr std::size_t piece = 16 * 1024;
  GPtrArray *pieces = g_ptr_array_new_with_free_func(g_object_unref);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + piece);
    while (end > at && end < text.size() &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    if (end == at) // not UTF-8: no boundary to keep
      end = std::min(text.size(), at + piece);
    GBytesPtr bytes(g_bytes_new(text.data() + at, end - at));
    g_ptr_array_add(pieces, jsc_value_new_string_from_bytes(js, bytes.get()));
    at = end;
  }
  auto array = adopt(jsc_value_new_array_from_garray(js, pieces));
  g_ptr_array_unref(pieces);
  return array;
}

// The reply value in the page's terms. A string result becomes a JS string straight from its
// bytes, without a JSON text in between.
GObjectPtr<JSCValue> to_js(JSCContext *js, Json value) {
  if (value.is_string()) {
    auto bytes = bytes_from(std::move(value.get_ref<std::string &>()));
    return adopt(jsc_value_new_string_from_bytes(js, bytes.get()));
  }
  if (value.is_null())
    return adopt(jsc_value_new_null(js));
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return adopt(jsc_value_new_from_json(js, text.c_str()));
}

// Every reply resolves with [true, value] or [false, error text]; the page's bridge script turns
// the second into a rejection. (A rejection of the reply itself would carry the text only up
// to its first NUL character.) A large string goes as [ok, its pieces, true].
GObjectPtr<JSCValue> envelope(JSCContext *js, bool ok, Json value) {
  if (is_large_string(value))
    return adopt(jsc_value_new_array(js, G_TYPE_BOOLEAN, ok ? TRUE : FALSE, JSC_TYPE_VALUE,
                                     to_js_pieces(js, value.get_ref<const std::string &>()).get(),
                                     G_TYPE_BOOLEAN, TRUE, G_TYPE_NONE));
  return adopt(jsc_value_new_array(js, G_TYPE_BOOLEAN, ok ? TRUE : FALSE, JSC_TYPE_VALUE,
                                   to_js(js, std::move(value)).get(), G_TYPE_NONE));
}

std::shared_ptr<Responder> reply_responder(WebKitScriptMessageReply *raw_reply, JSCContext *js) {
  std::shared_ptr<WebKitScriptMessageReply> reply(webkit_script_message_reply_ref(raw_reply),
                                                  ReplyUnref{});
  std::shared_ptr<JSCContext> context(retain(js).release(), GObjectUnref{});
  return std::make_shared<OnceResponder>([reply, context](Json value, bool failed) {
    auto answer =
        envelope(context.get(), !failed, failed ? Json(error_text(value)) : std::move(value));
    webkit_script_message_reply_return_value(reply.get(), answer.get());
  });
}

// The message after the call key that opens it, or nothing for a message without the key: a
// frame of another origin inside the page can post to the handler but never learned the key.
std::optional<std::string_view> after_call_key(std::string_view text) {
  const std::string &key = page_secrets().call_key;
  if (text.size() < key.size() || !same_secret(text.substr(0, key.size()), key))
    return std::nullopt;
  return text.substr(key.size());
}

gboolean on_message(WebKitUserContentManager *, JSCValue *value, WebKitScriptMessageReply *reply,
                    gpointer data) {
  auto &endpoint = *static_cast<Endpoint *>(data);
  auto responder = reply_responder(reply, jsc_value_get_context(value));
  if (!jsc_value_is_string(value)) {
    responder->reject("the message is not a JSON text");
    return TRUE;
  }
  GBytesPtr bytes(jsc_value_to_string_as_bytes(value));
  gsize size = 0;
  const auto *text = static_cast<const char *>(g_bytes_get_data(bytes.get(), &size));
  auto message = after_call_key(std::string_view(text, size));
  if (!message) {
    responder->reject(foreign_call);
    return TRUE;
  }
  route(endpoint, message->data(), message->size(), std::move(responder));
  return TRUE;
}

// --- the posted road ---

void finish_with_json(WebKitURISchemeRequest *request, const Json &reply) {
  const std::string body = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
  auto bytes = bytes_from(body);
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response =
      adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(body.size())));
  webkit_uri_scheme_response_set_content_type(response.get(), "application/json");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

std::shared_ptr<Responder> request_responder(WebKitURISchemeRequest *raw_request) {
  std::shared_ptr<WebKitURISchemeRequest> request(retain(raw_request).release(), GObjectUnref{});
  return std::make_shared<OnceResponder>([request](Json value, bool failed) {
    if (failed)
      return finish_with_json(request.get(), {{"ok", false}, {"error", error_text(value)}});
    finish_with_json(request.get(), {{"ok", true}, {"value", std::move(value)}});
  });
}

// The whole posted body; WebKit hands it over already in memory.
std::string read_body(WebKitURISchemeRequest *request) {
  auto stream = adopt(webkit_uri_scheme_request_get_http_body(request));
  std::string body;
  if (!stream)
    return body;
  char chunk[64 * 1024];
  gssize read = 0;
  while ((read = g_input_stream_read(stream.get(), chunk, sizeof chunk, nullptr, nullptr)) > 0)
    body.append(chunk, static_cast<std::size_t>(read));
  return body;
}

const char *header(WebKitURISchemeRequest *request, const char *name) {
  SoupMessageHeaders *headers = webkit_uri_scheme_request_get_http_headers(request);
  return headers ? soup_message_headers_get_one(headers, name) : nullptr;
}

// Only the top frame of the application's page holds the call key. WebKit sends no Origin on a
// same-origin POST to the scheme; any other frame's request carries its own ("null" for a
// sandboxed frame), which is refused whatever key it guessed.
bool posted_by_own_page(WebKitURISchemeRequest *request) {
  const char *key = header(request, "Penwick-Call");
  const char *origin = header(request, "Origin");
  return key && same_secret(key, page_secrets().call_key) &&
         (!origin || std::string_view(origin) == app_origin);
}

bool has_content_type(WebKitURISchemeRequest *request, std::string_view type) {
  const char *given = header(request, "Content-Type");
  return given && std::string_view(given).starts_with(type);
}

// The path of a posted document, percent-encoded in its header; a NUL stays in it, for
// write_file to refuse as it refuses one in a message.
std::optional<std::string> posted_path(const char *encoded) {
  GBytesPtr bytes(g_uri_unescape_bytes(encoded, -1, nullptr, nullptr));
  if (!bytes)
    return std::nullopt;
  gsize size = 0;
  const auto *data = static_cast<const char *>(g_bytes_get_data(bytes.get(), &size));
  return std::string(data, size);
}

// A whole document posted as it is, with its path in a header: the page makes no JSON text of
// it and the shell parses none.
void write_posted_document(Endpoint &endpoint, const char *encoded_path, std::string text,
                           std::shared_ptr<Responder> responder) {
  auto path = posted_path(encoded_path);
  if (!path)
    return responder->reject(
        "invalid args `path` for command `write_file`: the path is not percent-encoded text");
  if (!is_valid_utf8(text))
    return responder->reject(
        "invalid args `content` for command `write_file`: the text is not valid UTF-8");
  Json args = Json::object();
  args["path"] = std::move(*path);
  args["content"] = std::move(text);
  endpoint.router.route(Message{"write_file", std::move(args)}, endpoint.window,
                        shows_own_page(endpoint), std::move(responder));
}

} // namespace

void attach_bridge(const Router &router, WebKitUserContentManager *content, WebKitWebView *view,
                   const std::string &window) {
  const std::string signal = std::string("script-message-with-reply-received::") + handler_name;
  connect(content, signal.c_str(), on_message,
          std::make_unique<Endpoint>(Endpoint{router, view, window}));
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name,
                                                                         nullptr);
}

bool is_bridge_request(WebKitURISchemeRequest *request) {
  const char *method = webkit_uri_scheme_request_get_http_method(request);
  return method && std::string_view(method) == "POST" &&
         std::string_view(webkit_uri_scheme_request_get_path(request)) == bridge_path;
}

void answer_bridge_request(const Router &router, WebKitURISchemeRequest *request,
                           const std::string &window) {
  auto responder = request_responder(request);
  WebKitWebView *view = webkit_uri_scheme_request_get_web_view(request);
  if (window.empty() || !posted_by_own_page(request))
    return responder->reject(foreign_call);
  Endpoint endpoint{router, view, window};
  if (const char *path = header(request, "Penwick-Write");
      path && has_content_type(request, "text/plain"))
    return write_posted_document(endpoint, path, read_body(request), std::move(responder));
  if (!has_content_type(request, "application/json"))
    return responder->reject(foreign_call);
  const std::string body = read_body(request);
  route(endpoint, body.data(), body.size(), std::move(responder));
}


} // namespace penwick::platform
