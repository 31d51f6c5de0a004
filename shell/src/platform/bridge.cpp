#include "platform/bridge.h"

#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include <webkit2/webkit2.h>

#include "grants.h"
#include "platform/application.h"
#include "platform/gobject.h"
#include "platform/main_thread.h"
#include "platform/schemes.h"

namespace penwick::platform {
namespace {

constexpr const char *handler_name = "penwick";

struct ReplyUnref {
  void operator()(WebKitScriptMessageReply *reply) const {
    if (reply)
      webkit_script_message_reply_unref(reply);
  }
};
using ReplyPtr = std::unique_ptr<WebKitScriptMessageReply, ReplyUnref>;

// The reply value in the page's terms. A string result (a whole document) becomes a JS
// string straight from its bytes, without a JSON text in between.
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

std::string error_text(const Json &value) {
  return value.is_string() ? value.get<std::string>()
                           : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One pending reply: the page's promise and the script context its value is made in.
struct PendingReply {
  ReplyPtr reply;
  GObjectPtr<JSCContext> js;

  void send(Json value, bool failed) {
    if (failed) {
      webkit_script_message_reply_return_error_message(reply.get(), error_text(value).c_str());
      return;
    }
    auto js_value = to_js(js.get(), std::move(value));
    webkit_script_message_reply_return_value(reply.get(), js_value.get());
  }
};

// Answers one message, from any thread: the reply itself always leaves from the main thread.
// A responder dropped unanswered rejects, so that no promise of the page waits forever.
class ReplyResponder final : public Responder {
public:
  ReplyResponder(WebKitScriptMessageReply *reply, JSCContext *js)
      : pending_{ReplyPtr(webkit_script_message_reply_ref(reply)), retain(js)} {}
  ~ReplyResponder() override { answer("the shell dropped the call unanswered", true); }
  void resolve(Json value) override { answer(std::move(value), false); }
  void reject(Json value) override { answer(std::move(value), true); }

private:
  void answer(Json value, bool failed) {
    if (answered_.exchange(true))
      return;
    if (on_main_thread())
      return pending_.send(std::move(value), failed);
    auto pending = std::make_shared<PendingReply>(std::move(pending_));
    auto shared_value = std::make_shared<Json>(std::move(value));
    post_to_main(
        [pending, shared_value, failed] { pending->send(std::move(*shared_value), failed); });
  }

  PendingReply pending_;
  std::atomic<bool> answered_{false};
};

// The window and view whose page the messages come from.
struct Endpoint {
  ShellApp &app;
  WebKitWebView *view;
  std::string window;
};

struct Message {
  std::string cmd;
  Json args;
};

Result<Message> parse_message(JSCValue *value) {
  using Parsed = Result<Message>;
  if (!jsc_value_is_string(value))
    return Parsed::failure("the message is not a JSON text");
  GBytesPtr bytes(jsc_value_to_string_as_bytes(value));
  gsize size = 0;
  const auto *data = static_cast<const char *>(g_bytes_get_data(bytes.get(), &size));
  Json message = Json::parse(data, data + size, nullptr, false);
  if (message.is_discarded() || !message.is_object() || !message.contains("cmd") ||
      !message["cmd"].is_string())
    return Parsed::failure(
        "the message is not a command: expected {\"cmd\": name, \"args\": {...}}");
  Json args = message.contains("args") ? std::move(message["args"]) : Json::object();
  return Message{message["cmd"].get<std::string>(), std::move(args)};
}

bool is_service_call(const std::string &cmd) { return cmd.find('.') != std::string::npos; }

void call_service(Endpoint &endpoint, Message message, bool own_page,
                  std::shared_ptr<Responder> responder) {
  auto scope = authorize(endpoint.app.context(), message.cmd, endpoint.window, own_page);
  if (!scope)
    return responder->reject(scope.error());
  const ServiceOperation *operation = endpoint.app.operation(message.cmd);
  if (!operation)
    return responder->reject("Command " + message.cmd + " not found");
  ServiceCall call{message.cmd, std::move(message.args), endpoint.window, std::move(scope.value()),
                   std::move(responder)};
  (*operation)(endpoint.app, call);
}

// The application's own commands: not subject to the grants, but taken only from the
// application's own page in window "main".
void call_command(Endpoint &endpoint, Message message, bool own_page,
                  std::shared_ptr<Responder> responder) {
  if (!own_page || endpoint.window != "main")
    return responder->reject("Command " + message.cmd + " not allowed by ACL");
  Invocation invocation{message.cmd, message.args, endpoint.app.state(), responder};
  const auto &dispatcher = endpoint.app.dispatcher();
  if (!dispatcher || !dispatcher(invocation))
    responder->reject("Command " + message.cmd + " not found");
}

void route(Endpoint &endpoint, Message message, std::shared_ptr<Responder> responder) {
  const bool own_page = is_app_url(webkit_web_view_get_uri(endpoint.view));
  try {
    if (is_service_call(message.cmd))
      call_service(endpoint, std::move(message), own_page, responder);
    else
      call_command(endpoint, std::move(message), own_page, responder);
  } catch (const std::exception &error) {
    responder->reject(std::string("the shell failed to handle the call: ") + error.what());
  }
}

gboolean on_message(WebKitUserContentManager *, JSCValue *value, WebKitScriptMessageReply *reply,
                    gpointer data) {
  auto &endpoint = *static_cast<Endpoint *>(data);
  auto responder = std::make_shared<ReplyResponder>(reply, jsc_value_get_context(value));
  auto message = parse_message(value);
  if (!message) {
    responder->reject(message.error());
    return TRUE;
  }
  route(endpoint, std::move(message.value()), std::move(responder));
  return TRUE;
}

} // namespace

void attach_bridge(ShellApp &app, WebKitUserContentManager *content, WebKitWebView *view,
                   const std::string &window) {
  auto *endpoint = new Endpoint{app, view, window};
  g_signal_connect_data(
      content, (std::string("script-message-with-reply-received::") + handler_name).c_str(),
      reinterpret_cast<GCallback>(on_message), endpoint,
      [](gpointer data, GClosure *) { delete static_cast<Endpoint *>(data); }, GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name,
                                                                         nullptr);
}

} // namespace penwick::platform
