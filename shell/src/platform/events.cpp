/*
 * Keeps the pages' event listeners by window, event name and id, answers the page's event.listen
 * and event.unlisten calls against them, and pushes events and channel messages into a page
 * through its window.__PENWICK_IPC__ inbox. Listeners sit in an ordered set of triples, so adding
 * the same triple twice keeps one entry and removing an absent one does nothing. Each value
 * crosses into the page as a string in a vardict beside a Kind entry that tells the page script
 * whether to JSON.parse it.
 */
#include "platform/events.h"

#include <algorithm>
#include <cstdio>

#include <webkit2/webkit2.h>

#include "platform/gobject.h"

namespace penwick::platform {

void EventListeners::add(const std::string &window, const std::string &event, std::int64_t id) {
  listeners_.insert({window, event, id});
}

void EventListeners::remove(const std::string &window, const std::string &event, std::int64_t id) {
  listeners_.erase({window, event, id});
}

void EventListeners::forget_window(const std::string &window) {
  std::erase_if(listeners_, [&](const Listener &l) { return l.window == window; });
}

// A window with several listeners for the event appears once, in the set's order: listeners (a,
// save, 1), (a, save, 2) and (b, save, 3) give [a, b].
std::vector<std::string> EventListeners::windows_listening_to(const std::string &event) const {
  std::vector<std::string> windows;
  for (const auto &l : listeners_) {
    if (l.event == event && std::find(windows.begin(), windows.end(), l.window) == windows.end())
      windows.push_back(l.window);
  }
  return windows;
}

bool valid_event_name(const std::string &name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    // Characters are tested as unsigned char, which keeps bytes above 127 valid as arguments to
    // isalnum.
    return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

namespace {

// The listener's event name and id out of the call, or a refusal text.
Result<std::pair<std::string, std::int64_t>> listener_of(const ServiceCall &call,
                                                         const char *id_key) {
  const Json &args = call.args;
  auto refusal = [&](const std::string &why) {
    return Result<std::pair<std::string, std::int64_t>>::failure(call.operation + ": " + why);
  };
  // args is a const reference, so each key is checked with contains before operator[] reads it.
  if (!args.is_object() || !args.contains("event") || !args["event"].is_string())
    return refusal("missing event name");
  std::string event = args["event"].get<std::string>();
  if (!valid_event_name(event))
    return refusal("invalid event name `" + event + "`");
  // The id must be an integer JSON number: 7 passes, 7.5 and "7" are refused.
  if (!args.contains(id_key) || !args[id_key].is_number_integer())
    return refusal(std::string("missing listener id `") + id_key + "`");
  return std::pair{event, args[id_key].get<std::int64_t>()};
}

} // namespace

Service events_service(EventListeners &listeners) {
  Service service;
  service.name = "event";
  // Both operations capture listeners by reference, so the EventListeners must outlive the
  // service.
  service.operations.emplace_back("event.listen", [&listeners](App &, ServiceCall &call) {
    auto listener = listener_of(call, "handler");
    if (!listener)
      return call.responder->reject(listener.error());
    listeners.add(call.window, listener.value().first, listener.value().second);
    // listen answers with the page's own handler id.
    call.responder->resolve(listener.value().second);
  });
  service.operations.emplace_back("event.unlisten", [&listeners](App &, ServiceCall &call) {
    auto listener = listener_of(call, "eventId");
    if (!listener)
      return call.responder->reject(listener.error());
    listeners.remove(call.window, listener.value().first, listener.value().second);
    call.responder->resolve(nullptr);
  });
  return service;
}

namespace {

// A value for the page: a string goes as itself (no JSON round trip for large texts), anything
// else as JSON text that the page parses.
bool plain_text(const Json &value) {
  // Text holding a NUL byte or invalid UTF-8 goes as JSON instead: g_variant_new_string takes a
  // NUL-terminated UTF-8 string, so c_str would cut it at the NUL.
  if (!value.is_string())
    return false;
  const auto &text = value.get_ref<const std::string &>();
  return text.find('\0') == std::string::npos &&
         g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

void add_value(GVariantBuilder *arguments, const char *key, const Json &value) {
  bool plain = plain_text(value);
  std::string json;
  if (!plain)
    json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  const std::string &text = plain ? value.get_ref<const std::string &>() : json;
  g_variant_builder_add(arguments, "{sv}", key, g_variant_new_string(text.c_str()));
  // Booleans cannot be arguments of such a call: the kind goes as a string.
  g_variant_builder_add(arguments, "{sv}", (std::string(key) + "Kind").c_str(),
                        g_variant_new_string(plain ? "text" : "json"));
}

// The call is not awaited: its result is adopted and released in the callback, and only an error
// is printed.
void call_inbox(WebKitWebView *view, const char *body, GVariant *arguments) {
  webkit_web_view_call_async_javascript_function(
      view, body, -1, arguments, nullptr, nullptr, nullptr,
      [](GObject *source, GAsyncResult *result, gpointer) {
        GError *raw_error = nullptr;
        auto value = adopt(webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &raw_error));
        GErrorPtr error(raw_error);
        if (error)
          g_printerr("penwick: page inbox call failed: %s\n", error->message);
      },
      nullptr);
}

} // namespace

// The dictionary keys event, payload and payloadKind become the names the script body reads.
void emit_to_page(WebKitWebView *view, const std::string &event, const Json &payload) {
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event.c_str()));
  add_value(&arguments, "payload", payload);
  call_inbox(
      view,
      "const inbox = window.__PENWICK_IPC__;"
      "if (inbox) inbox.emit(event, payloadKind === 'json' ? JSON.parse(payload) : payload);",
      g_variant_builder_end(&arguments));
}

void deliver_to_page(WebKitWebView *view, std::int64_t channel, const Json &message) {
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  // The channel goes as a double because page numbers are doubles; ids are exact up to 2^53.
  g_variant_builder_add(&arguments, "{sv}", "channel",
                        g_variant_new_double(static_cast<double>(channel)));
  add_value(&arguments, "message", message);
  call_inbox(
      view,
      "const inbox = window.__PENWICK_IPC__;"
      "if (inbox) inbox.deliver(channel, messageKind === 'json' ? JSON.parse(message) : message);",
      g_variant_builder_end(&arguments));
}

} // namespace penwick::platform
