/*
 * Enables WebKit automation on the web context and answers each driver session. allow_automation
 * turns automation on and connects "automation-started" with a target holding the context and a
 * lookup of the main view; each session then gets the product's name and version, and its
 * "create-web-view" requests get whatever view the lookup returns at that moment. Both flags come
 * from the environment and count only when exactly "1".
 */
#include "platform/automation.h"

#include <cstdlib>
#include <string_view>

#include <webkit2/webkit2.h>

#include "platform/gobject.h"

namespace penwick::platform {
namespace {

bool environment_flag(const char *name) {
  const char *value = std::getenv(name);
  // Only the exact text "1" counts; unset, "0", "true" or "yes" all give false.
  return value && std::string_view(value) == "1";
}

struct ApplicationInfoUnref {
  void operator()(WebKitApplicationInfo *info) const { webkit_application_info_unref(info); }
};

struct AutomationTarget {
  const Context &context;
  std::function<WebKitWebView *()> main_view;
};

WebKitWebView *on_create_web_view(WebKitAutomationSession *, gpointer data) {
  // Returns the current main view, or nullptr when window "main" has none.
  return static_cast<AutomationTarget *>(data)->main_view();
}

void on_automation_started(WebKitWebContext *, WebKitAutomationSession *session, gpointer data) {
  const auto &context = static_cast<AutomationTarget *>(data)->context;
  // The unique_ptr drops this reference once the session has been given the info.
  std::unique_ptr<WebKitApplicationInfo, ApplicationInfoUnref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), context.product_name.c_str());
  const auto &version = context.semantic_version;
  webkit_application_info_set_version(info.get(), version.major, version.minor, version.patch);
  webkit_automation_session_set_application_info(session, info.get());
  connect(session, "create-web-view", on_create_web_view, data);
}

} // namespace

bool automation_requested() { return environment_flag("PENWICK_AUTOMATION"); }

bool single_instance_in_automation() {
  return environment_flag("PENWICK_AUTOMATION_SINGLE_INSTANCE");
}

void allow_automation(WebKitWebContext *web_context, const Context &context,
                      std::function<WebKitWebView *()> main_view) {
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  // Lives as long as the web context, which lives as long as the process.
  auto *target = new AutomationTarget{context, std::move(main_view)};
  // The target is shared by every session this context starts.
  connect(web_context, "automation-started", on_automation_started, target);
}

} // namespace penwick::platform
