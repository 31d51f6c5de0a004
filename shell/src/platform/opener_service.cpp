// The opener service: addresses open with the desktop's default application, within the
// scope of the grant ("https://**"); files are shown in the file manager through its D-Bus
// interface org.freedesktop.FileManager1, else their folder is opened.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

#include "files/os_error.h"
#include "platform/backend.h"
#include "platform/builtin_services.h"
#include "platform/gobject.h"
#include "bridge/service_args.h"

namespace penwick {

namespace {

using platform::App;
using platform::GCharPtr;
using platform::GErrorPtr;
using platform::Json;
using platform::Responder;
using platform::ServiceCall;

struct Pending {
  std::shared_ptr<Responder> responder;
  std::vector<std::string> folders; // revealing: what to open when the file manager is absent
};

GAppLaunchContext *launch_context() {
  GdkDisplay *display = gdk_display_get_default();
  return display ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : nullptr;
}

void launched(GObject *, GAsyncResult *result, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending *>(data));
  GError *raw = nullptr;
  const bool ok = g_app_info_launch_default_for_uri_finish(result, &raw);
  GErrorPtr error(raw);
  if (ok)
    pending->responder->resolve(nullptr);
  else
    pending->responder->reject(platform::message_of(error));
}

// The address goes to GIO as one argument: it selects the default handler of its scheme and
// never passes through a shell.
void launch(const std::string &uri, std::unique_ptr<Pending> pending) {
  auto context = platform::adopt(launch_context());
  g_app_info_launch_default_for_uri_async(uri.c_str(), context.get(), nullptr, launched,
                                          pending.release());
}

void open_url(App &, ServiceCall &call) {
  auto url = string_field(call, "url");
  if (refused(url, call)) return;
  if (!within_scope(call, url.value()))
    return call.responder->reject("Not allowed to open url " + url.value());
  launch(url.value(), std::make_unique<Pending>(Pending{call.responder, {}}));
}

std::string file_uri(const std::string &path) {
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  return uri ? uri.get() : "";
}

void open_first_folder(std::unique_ptr<Pending> pending) {
  const std::string folder = pending->folders.front();
  launch(file_uri(folder), std::move(pending));
}

void shown(GObject *bus, GAsyncResult *result, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending *>(data));
  GError *raw = nullptr;
  auto reply =
      platform::own_variant(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw));
  GErrorPtr error(raw);
  if (reply) return pending->responder->resolve(nullptr);
  open_first_folder(std::move(pending));
}

Json absolute_existing(const std::vector<std::string> &paths, std::vector<std::string> &checked) {
  for (const auto &path : paths) {
    if (path.find('\0') != std::string::npos) return "file name contained an unexpected NUL byte";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return os_error_text(errno);
    GCharPtr absolute(g_canonicalize_filename(path.c_str(), nullptr));
    checked.emplace_back(absolute.get());
  }
  return nullptr;
}

void reveal_item_in_dir(App &, ServiceCall &call) {
  auto paths = strings_field(call, "paths");
  if (refused(paths, call)) return;
  if (paths.value().empty()) return call.responder->reject("no path to reveal");
  std::vector<std::string> checked;
  if (Json problem = absolute_existing(paths.value(), checked); !problem.is_null())
    return call.responder->reject(problem);

  auto pending = std::make_unique<Pending>(Pending{call.responder, {}});
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const auto &path : checked) {
    g_variant_builder_add(&uris, "s", file_uri(path).c_str());
    GCharPtr folder(g_path_get_dirname(path.c_str()));
    pending->folders.emplace_back(folder.get());
  }
  GError *raw = nullptr;
  auto bus = platform::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr error(raw);
  if (!bus) {
    g_variant_builder_clear(&uris);
    return open_first_folder(std::move(pending));
  }
  g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems",
                         g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                         nullptr, shown, pending.release());
}

// A primary-button click, without Cmd (Super) or Alt and not already handled by the page, on a
// link to an http, https, mailto or tel address whose target is "_blank" (or with Ctrl or Shift
// held) goes to the opener; only https addresses are within its scope.
constexpr const char *page_script = R"js((() => {
  const { invoke } = window.__PENWICK_BRIDGE__; // the bridge's script runs first
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const start = event.target instanceof Element ? event.target : event.target && event.target.parentElement;
    const link = start && start.closest('a');
    if (!link || typeof link.href !== 'string' || link.href === '') return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(link.href); } catch { return; }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    invoke('opener.open_url', { url: url.href }).catch(() => {});
  });
})();)js";

} // namespace

platform::Service opener_service() {
  platform::Service service;
  service.name = "opener";
  service.page_script = page_script;
  service.operations = {
      {"opener.open_url", open_url},
      {"opener.reveal_item_in_dir", reveal_item_in_dir},
  };
  return service;
}

} // namespace penwick
