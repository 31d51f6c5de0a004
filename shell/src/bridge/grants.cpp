/*
 * Holds the compiled allow-list for window "main" and checks each call against the grants of the
 * context. main_window_grants turns every table row into a grant bound to the window pattern
 * "main", with one allow entry when the row carries a scope. authorize refuses any call not from
 * the shell's own page. Otherwise it scans every grant of the context and gathers the allow and
 * deny scope entries of each grant whose operation equals the call's and whose window patterns
 * match. A call that no grant matches is refused.
 */
#include "bridge/grants.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "bridge/scope_pattern.h"

namespace penwick {

namespace {

using platform::Grant;
using platform::Json;

// One row of the allow-list: an operation the page of window "main" may call, and for the
// operations that act within limits, the scope handed to the service.
struct GrantRow {
  std::string_view operation;
  std::string_view scope_allow = {}; // empty: no scope
};

// clang-format off
constexpr std::array kMainWindowGrants = std::to_array<GrantRow>({
    // dialogs; the message tells the user that a file could not be opened or saved
    {"dialog.open"}, {"dialog.save"}, {"dialog.ask"}, {"dialog.message"},
    // key-value store
    {"store.load"}, {"store.get"}, {"store.set"}, {"store.delete"}, {"store.clear"},
    {"store.entries"}, {"store.save"},
    // file system
    {"fs.exists"}, {"fs.open"}, {"fs.read_file"}, {"fs.remove"}, {"fs.rename"}, {"fs.write"},
    {"fs.write_file"}, {"fs.watch", "**"}, {"fs.unwatch"},
    // resources (closing a watch's handle ends the watch)
    {"resources.close"},
    // opener
    {"opener.open_url", "https://**"}, {"opener.reveal_item_in_dir"},
    // window: its title, the maximize toggle and queries; nothing else that changes it
    {"window.title"}, {"window.set_title"}, {"window.toggle_maximize"},
    {"window.activity_name"}, {"window.available_monitors"}, {"window.current_monitor"},
    {"window.cursor_position"}, {"window.get_all_windows"}, {"window.inner_position"},
    {"window.inner_size"}, {"window.is_always_on_top"}, {"window.is_closable"},
    {"window.is_decorated"}, {"window.is_enabled"}, {"window.is_focused"},
    {"window.is_fullscreen"}, {"window.is_maximizable"}, {"window.is_maximized"},
    {"window.is_minimizable"}, {"window.is_minimized"}, {"window.is_resizable"},
    {"window.is_visible"}, {"window.monitor_from_point"}, {"window.outer_position"},
    {"window.outer_size"}, {"window.primary_monitor"}, {"window.scale_factor"},
    {"window.scene_identifier"}, {"window.theme"},
    // events
    {"event.listen"}, {"event.unlisten"}, {"event.emit"}, {"event.emit_to"},
    // web view
    {"webview.print"}, {"webview.get_all_webviews"}, {"webview.toggle_devtools"},
    {"webview.position"}, {"webview.size"},
    // application information
    {"app.name"}, {"app.version"}, {"app.identifier"}, {"app.bundle_type"},
    {"app.shell_version"}, {"app.supports_multiple_windows"}, {"app.register_listener"},
    {"app.remove_listener"},
    // paths
    {"path.basename"}, {"path.dirname"}, {"path.extname"}, {"path.is_absolute"},
    {"path.join"}, {"path.normalize"}, {"path.resolve"}, {"path.resolve_directory"},
    // images
    {"image.new"}, {"image.from_bytes"}, {"image.from_path"}, {"image.rgba"}, {"image.size"},
    // menus
    {"menu.new"}, {"menu.default"}, {"menu.append"}, {"menu.prepend"}, {"menu.insert"},
    {"menu.remove"}, {"menu.remove_at"}, {"menu.items"}, {"menu.get"}, {"menu.text"},
    {"menu.set_text"}, {"menu.is_enabled"}, {"menu.set_enabled"}, {"menu.is_checked"},
    {"menu.set_checked"}, {"menu.set_accelerator"}, {"menu.set_icon"}, {"menu.popup"},
    {"menu.set_as_app_menu"}, {"menu.set_as_window_menu"}, {"menu.set_as_help_menu"},
    {"menu.set_as_windows_menu"},
    // tray
    {"tray.new"}, {"tray.get_by_id"}, {"tray.remove_by_id"}, {"tray.set_icon"},
    {"tray.set_icon_as_template"}, {"tray.set_menu"}, {"tray.set_title"},
    {"tray.set_tooltip"}, {"tray.set_visible"}, {"tray.set_show_menu_on_left_click"},
    {"tray.set_temp_dir_path"},
});
// clang-format on

std::string refusal(const std::string &operation) {
  // The same text refuses a foreign page and an unlisted operation, so the page cannot tell the
  // two cases apart.
  return "Command " + operation + " not allowed by ACL";
}

// A grant's windows are patterns, and a match with any one of them is enough; a grant with an
// empty window list matches no window.
bool window_matches(const Grant &grant, const std::string &window) {
  return std::ranges::any_of(grant.windows,
                             [&](const std::string &p) { return matches_pattern(p, window); });
}

// Within one grant every allow entry comes before its deny entries, each as a one-key object such
// as {"allow": "**"}.
void append_scope(const Grant &grant, std::vector<Json> &scope) {
  for (const auto &entry : grant.scope_allow)
    scope.push_back(Json{{"allow", entry}});
  for (const auto &entry : grant.scope_deny)
    scope.push_back(Json{{"deny", entry}});
}

} // namespace

platform::Result<std::vector<Json>> authorize(const platform::Context &context,
                                              const std::string &operation,
                                              const std::string &window, bool own_page) {
  using Outcome = platform::Result<std::vector<Json>>;
  // Checked before any grant is looked at, so a page the shell did not serve is refused even for
  // an operation that is on the list.
  if (!own_page) return Outcome::failure(refusal(operation));
  bool granted = false;
  std::vector<Json> scope;
  // The scan does not stop at the first match: two grants for "fs.watch" on window "main" hand on
  // the entries of both.
  for (const auto &grant : context.grants) {
    if (grant.operation != operation || !window_matches(grant, window)) continue;
    granted = true;
    append_scope(grant, scope);
  }
  // A separate flag, because a matching grant may have no scope entries: an empty scope list is a
  // grant, not a refusal.
  if (!granted) return Outcome::failure(refusal(operation));
  return scope;
}

std::vector<Grant> main_window_grants() {
  std::vector<Grant> grants;
  grants.reserve(kMainWindowGrants.size());
  for (const auto &row : kMainWindowGrants) {
    Grant grant{std::string(row.operation), {"main"}, {}, {}};
    // A row's scope becomes the grant's only allow entry; rows without one leave the grant with no
    // allow entry.
    if (!row.scope_allow.empty()) grant.scope_allow.emplace_back(row.scope_allow);
    grants.push_back(std::move(grant));
  }
  return grants;
}

} // namespace penwick
