// The dialog service: open and save dialogs, the yes/no question and the message, as real GTK
// dialogs transient for the calling window. Each dialog runs without blocking the loop; its
// call is answered when the user closes it (null when cancelled).
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/builtin_services.h"
#include "platform/gobject.h"
#include "bridge/service_args.h"
#include "platform/backend.h"

namespace penwick {

namespace {

using platform::App;
using platform::Json;
using platform::ServiceCall;

// Options of the page's choosing: a value of the wrong type counts as left out.
std::string text_option(const Json &options, const char *key, const char *fallback) {
  auto it = options.find(key);
  return (it != options.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

bool flag_option(const Json &options, const char *key) {
  auto it = options.find(key);
  return it != options.end() && it->is_boolean() && it->get<bool>();
}

Json list_option(const Json &options, const char *key) {
  auto it = options.find(key);
  return (it != options.end() && it->is_array()) ? *it : Json::array();
}

// "md" matches "*.[mM][dD]": GTK 3's patterns are case-sensitive.
std::string extension_pattern(const std::string &extension) {
  // Letters become a two-case bracket, and glob characters are bracketed so they match only
  // themselves: "x?" becomes "*.[xX][?]", and "c++" becomes "*.[cC]++".
  std::string pattern = "*.";
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

void add_filters(GtkFileChooser *chooser, const Json &filters) {
  if (!filters.is_array()) return;
  for (const auto &filter : filters) {
    if (!filter.is_object()) continue;
    GtkFileFilter *file_filter = gtk_file_filter_new();
    // A filter without a text name gets an empty name.
    gtk_file_filter_set_name(file_filter, text_option(filter, "name", "").c_str());
    for (const auto &extension : list_option(filter, "extensions"))
      if (extension.is_string()) {
        const auto text = extension.get<std::string>();
        // A lone "*" is passed through as is, so that filter matches every file rather than a
        // literal star extension.
        gtk_file_filter_add_pattern(file_filter,
                                    text == "*" ? "*" : extension_pattern(text).c_str());
      }
    gtk_file_chooser_add_filter(chooser, file_filter);
  }
}

bool is_directory(const std::string &path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

// A folder opens the dialog there; a file path selects the file (open) or proposes its folder
// and name (save); a bare name is the proposed name of a save.
void apply_default_path(GtkFileChooser *chooser, const std::string &path, bool saving) {
  // An empty path leaves the chooser's own starting folder and name.
  if (path.empty()) return;
  if (is_directory(path)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  platform::GCharPtr folder(g_path_get_dirname(path.c_str()));
  platform::GCharPtr name(g_path_get_basename(path.c_str()));
  // A relative path such as "notes.md" has the dirname ".", which is not absolute, so no folder is
  // set: a save only proposes the name, and an open does nothing.
  const bool has_folder = g_path_is_absolute(path.c_str()) && is_directory(folder.get());
  if (has_folder) gtk_file_chooser_set_current_folder(chooser, folder.get());
  if (saving)
    gtk_file_chooser_set_current_name(chooser, name.get());
  else if (has_folder && g_file_test(path.c_str(), G_FILE_TEST_EXISTS))
    gtk_file_chooser_select_filename(chooser, path.c_str());
}

Json chosen_paths(GtkFileChooser *chooser, bool multiple) {
  GSList *files = gtk_file_chooser_get_filenames(chooser);
  Json paths = Json::array();
  for (GSList *item = files; item; item = item->next)
    paths.push_back(static_cast<const char *>(item->data));
  g_slist_free_full(files, g_free);
  // An accepted dialog with no file answers null, like a cancel; a single choice gives the first
  // path as a string rather than a one-element array.
  if (paths.empty()) return nullptr;
  return multiple ? paths : paths[0];
}

// The dialog keeps the call's responder until the user answers.
struct PendingDialog {
  std::shared_ptr<platform::Responder> responder;
  bool multiple = false;
  enum class Kind { Choose, Ask, Message } kind = Kind::Choose;
};

// Any response but accept, including closing the window, answers null for a chooser; a question is
// true only for the Yes response; a message always answers null. The responder is resolved before
// the dialog is destroyed.
void on_response(GtkDialog *dialog, gint response, gpointer data) {
  auto *pending = static_cast<PendingDialog *>(data);
  Json answer = nullptr;
  switch (pending->kind) {
  case PendingDialog::Kind::Choose:
    if (response == GTK_RESPONSE_ACCEPT)
      answer = chosen_paths(GTK_FILE_CHOOSER(dialog), pending->multiple);
    break;
  case PendingDialog::Kind::Ask:
    answer = (response == GTK_RESPONSE_YES);
    break;
  case PendingDialog::Kind::Message:
    break;
  }
  pending->responder->resolve(std::move(answer));
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void realize_focus(GtkWindow *, GtkWidget *focus, gpointer) {
  if (focus && !gtk_widget_get_realized(focus)) gtk_widget_realize(focus);
}
// Both handlers are connected before the dialog is shown, so no response can arrive unhandled; the
// PendingDialog passed to connect carries the responder until on_response runs.
void show(GtkWidget *dialog, PendingDialog pending) {
  platform::connect(dialog, "set-focus", realize_focus, nullptr);
  platform::connect(dialog, "response", on_response,
                    std::make_unique<PendingDialog>(std::move(pending)));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

std::string title_of(const Json &options, const char *fallback) {
  auto title = options.find("title");
  return (title != options.end() && title->is_string()) ? title->get<std::string>() : fallback;
}

void choose(App &app, ServiceCall &call, bool saving) {
  const Json options = options_field(call, "options");
  // Folder choice and multiple selection apply to open dialogs only; a save ignores both flags.
  const bool directory = !saving && flag_option(options, "directory");
  const bool multiple = !saving && flag_option(options, "multiple");
  const auto action = saving      ? GTK_FILE_CHOOSER_ACTION_SAVE
                      : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                  : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string title = title_of(options, saving      ? "Save File"
                                              : directory ? "Open Folder"
                                                          : "Open File");
  // native_window gives nullptr for an unknown label, and the dialog then has no parent window.
  GtkWidget *dialog = gtk_file_chooser_dialog_new(
      title.c_str(), platform::native_window(app, call.window), action, "_Cancel",
      GTK_RESPONSE_CANCEL, saving ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  auto *chooser = GTK_FILE_CHOOSER(dialog);
  // For a save, multiple is always false here.
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // GTK asks before a save replaces an existing file, so the answer the page receives is already
  // confirmed.
  if (saving) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, list_option(options, "filters"));
  if (auto path = options.find("defaultPath"); path != options.end() && path->is_string())
    apply_default_path(chooser, path->get<std::string>(), saving);
  // The call's responder is shared into the pending dialog, which keeps it alive after this
  // function returns.
  show(dialog, {call.responder, multiple, PendingDialog::Kind::Choose});
}

// Only "warning" and "error" map to their own types; the default "info" and any unknown kind give
// the question type, which message later turns into plain info.
GtkMessageType message_type(const Json &options) {
  const std::string kind = text_option(options, "kind", "info");
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_QUESTION;
}

// A label breaks lines between words only, so one long word (a path) would widen the dialog past
// the screen; these break inside a word where they must.
void break_long_words(GtkWidget *dialog) {
  // The message dialog's labels live in its message area; every label child there is switched to
  // word-or-character wrapping.
  GtkWidget *area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GList *children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList *child = children; child; child = child->next)
    if (GTK_IS_LABEL(child->data))
      gtk_label_set_line_wrap_mode(GTK_LABEL(child->data), PANGO_WRAP_WORD_CHAR);
  g_list_free(children);
}

GtkWidget *message_dialog(App &app, ServiceCall &call, GtkMessageType type,
                          const std::string &message) {
  // The text goes in as an argument, never as a format string.
  GtkWidget *dialog = gtk_message_dialog_new(platform::native_window(app, call.window),
                                             GTK_DIALOG_DESTROY_WITH_PARENT, type, GTK_BUTTONS_NONE,
                                             "%s", message.c_str());
  break_long_words(dialog);
  return dialog;
}

void ask(App &app, ServiceCall &call) {
  auto message = string_field(call, "message");
  // When refused reports the field unusable, no dialog is built.
  if (refused(message, call)) return;
  const Json options = options_field(call, "options");
  GtkWidget *dialog = message_dialog(app, call, message_type(options), message.value());
  const std::string title = title_of(options, "Penwick");
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  // The cancel button comes first, with GTK mnemonic defaults "_No" and "_Yes"; the page may
  // rename either. Yes is the default response, so Enter answers yes.
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), text_option(options, "cancelLabel", "_No").c_str(),
                         GTK_RESPONSE_NO, text_option(options, "okLabel", "_Yes").c_str(),
                         GTK_RESPONSE_YES, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
  show(dialog, {call.responder, false, PendingDialog::Kind::Ask});
}

void message(App &app, ServiceCall &call) {
  auto text = string_field(call, "message");
  if (refused(text, call)) return;
  const Json options = options_field(call, "options");
  GtkMessageType type = message_type(options);
  // A message never shows the question icon: the default kind "info" maps to the question type
  // above, and is turned back into info here.
  if (type == GTK_MESSAGE_QUESTION) type = GTK_MESSAGE_INFO;
  GtkWidget *dialog = message_dialog(app, call, type, text.value());
  const std::string title = title_of(options, "Penwick");
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  // One button only; whichever way the dialog closes, the call resolves with null.
  gtk_dialog_add_button(GTK_DIALOG(dialog), text_option(options, "okLabel", "_OK").c_str(),
                        GTK_RESPONSE_OK);
  show(dialog, {call.responder, false, PendingDialog::Kind::Message});
}

// window.alert shows the message (returning nothing); window.confirm asks the yes/no question
// and returns a promise of the answer instead of the answer.
constexpr const char *page_script = R"js((() => {
  const { invoke } = window.__PENWICK_BRIDGE__; // the bridge's script runs first
  const text = (message) => (message === undefined ? '' : String(message));
  Object.defineProperty(window, 'alert', {
    configurable: true, writable: true,
    value: function alert(message) {
      invoke('dialog.message', { message: text(message), options: {} }).catch(() => {});
    },
  });
  Object.defineProperty(window, 'confirm', {
    configurable: true, writable: true,
    value: function confirm(message) {
      return invoke('dialog.ask', { message: text(message), options: {} }).then((yes) => yes === true);
    },
  });
})();)js";

} // namespace

// Open and save share choose, differing only in the saving flag; the page script replaces
// window.alert and window.confirm with calls to dialog.message and dialog.ask.
platform::Service dialog_service() {
  platform::Service service;
  service.name = "dialog";
  service.page_script = page_script;
  service.operations = {
      {"dialog.open", [](App &app, ServiceCall &call) { choose(app, call, false); }},
      {"dialog.save", [](App &app, ServiceCall &call) { choose(app, call, true); }},
      {"dialog.ask", ask},
      {"dialog.message", message},
  };
  return service;
}

} // namespace penwick
