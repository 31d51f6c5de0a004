#include "platform/web_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <webkit2/webkit2.h>

#include "platform/builtin_services.h"
#include "platform/bridge.h"
#include "platform/context_menu.h"
#include "platform/gobject.h"
#include "bridge/navigation_rule.h"
#include "platform/schemes.h"
#include "startup/rendering_policy.h"

namespace penwick::platform {
namespace {

bool has_gpu_render_node() {
  GDir *dir = g_dir_open("/dev/dri", 0, nullptr);
  if (!dir) return false;
  bool found = false;
  while (const char *name = g_dir_read_name(dir))
    if (g_str_has_prefix(name, "renderD")) found = true;
  g_dir_close(dir);
  return found;
}

bool software_gl_forced() {
  const char *value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return value && *value && std::strcmp(value, "0") != 0 && g_ascii_strcasecmp(value, "false") != 0;
}

// Decided once per process, from the machine and the display.
Rendering rendering() {
  static const Rendering chosen = [] {
    RenderingEnvironment environment;
    if (const char *value = std::getenv("PENWICK_HARDWARE_ACCELERATION"))
      environment.override_value = value;
    environment.has_gpu_render_node = has_gpu_render_node();
    environment.software_gl_forced = software_gl_forced();
    GdkScreen *screen = gdk_screen_get_default();
    environment.display_composited = screen && gdk_screen_is_composited(screen);
    RenderingChoice choice = choose_rendering(environment);
    if (!choice.warning.empty()) std::fprintf(stderr, "%s\n", choice.warning.c_str());
    return choice.rendering;
  }();
  return chosen;
}

GObjectPtr<WebKitSettings> settings_for(const WindowConfig &config, bool automation) {
  auto settings = adopt(webkit_settings_new());
  webkit_settings_set_hardware_acceleration_policy(
      settings.get(), rendering() == Rendering::Software ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                                                         : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  webkit_settings_set_enable_javascript(settings.get(), !config.javascript_disabled);
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
  webkit_settings_set_enable_developer_extras(settings.get(), automation);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), automation);
  return settings;
}

struct UserScriptUnref {
  void operator()(WebKitUserScript *script) const { webkit_user_script_unref(script); }
};

// A script at document start of the top frame of the application's own pages only.
void add_top_frame_script(WebKitUserContentManager *content, const std::string &source) {
  const std::string own_pages = std::string(app_origin) + "/*";
  const char *allow_list[] = {own_pages.c_str(), nullptr};
  std::unique_ptr<WebKitUserScript, UserScriptUnref> script(
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr));
  webkit_user_content_manager_add_script(content, script.get());
}

// The bridge's script first (the others call through it), then each service's page script in
// registration order, all before the page's own scripts run.
void add_page_scripts(WebKitUserContentManager *content, const WebViewParts &parts) {
  add_top_frame_script(content, bridge_page_script());
  for (const auto &script : parts.page_scripts)
    if (!script.empty())
      add_top_frame_script(content, script);
}

struct ViewOwner {
  const WebViewParts &parts;
  std::string window;
  bool page_loaded = false; // the top frame has committed the application's page
};

gboolean on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
    return FALSE;
  auto *action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const auto &owner = *static_cast<ViewOwner *>(data);
  if (navigation_allowed(uri ? uri : "", app_origin, owner.page_loaded))
    return FALSE;
  webkit_policy_decision_ignore(decision);
  // A refusal leaves no trace in the page; a driven session shows it here.
  if (owner.parts.automation)
    std::fprintf(stderr, "penwick: refused a navigation to %s\n", uri ? uri : "");
  return TRUE;
}

// A print that WebKit starts itself (the page's own window.print, where no page script
// replaced it) gets the same page setup; WebKit then runs its dialog.
gboolean on_print(WebKitWebView *, WebKitPrintOperation *operation, gpointer) {
  use_document_page_setup(operation);
  return FALSE;
}

// WebKit's own menu would offer Back, Reload, Open Link and Download; TRUE shows none.
gboolean on_context_menu(WebKitWebView *, WebKitContextMenu *menu, GdkEvent *,
                         WebKitHitTestResult *, gpointer) {
  return trim_context_menu(menu);
}

// A new document has no listeners yet: the old page's went with it.
void on_load_changed(WebKitWebView *, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED)
    return;
  auto *owner = static_cast<ViewOwner *>(data);
  owner->page_loaded = true;
  if (owner->parts.new_document)
    owner->parts.new_document(owner->window);
}

} // namespace

WebKitWebView *create_web_view(const WebViewParts &parts, WebKitWebContext *web_context,
                               const WindowConfig &config) {
  auto content = adopt(webkit_user_content_manager_new());
  add_page_scripts(content.get(), parts);
  auto settings = settings_for(config, parts.automation);
  auto *view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content.get(),
      "settings", settings.get(), "is-controlled-by-automation", parts.automation, nullptr));
  attach_bridge(parts.router, content.get(), view, config.label);
  auto owner = std::make_unique<ViewOwner>(ViewOwner{parts, config.label});
  connect(view, "decide-policy", on_decide_policy, owner.get());
  connect(view, "print", on_print, nullptr);
  connect(view, "context-menu", on_context_menu, nullptr);
  // The view owns the state through this connection, for as long as it lives.
  connect(view, "load-changed", on_load_changed, std::move(owner));
  return view;
}

} // namespace penwick::platform
