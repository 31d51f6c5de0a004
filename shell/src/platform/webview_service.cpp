// The web view part: the print dialog of a window's web view.
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>

#include "platform/builtin_services.h"
#include "platform/gobject.h"
#include "platform/main_thread.h"
#include "bridge/service_args.h"

namespace penwick::platform {

namespace {

constexpr double page_margin_mm = 15;

} // namespace

// WebKitGTK lays printed pages out with the operation's page setup and ignores the page's own
// `@page` margins, so the document's A4 page with its 1.5 cm margins is given here.
void use_document_page_setup(WebKitPrintOperation *operation) {
  auto setup = adopt(gtk_page_setup_new());
  GtkPaperSize *a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size(setup.get(), a4);
  gtk_paper_size_free(a4);
  gtk_page_setup_set_top_margin(setup.get(), page_margin_mm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup.get(), page_margin_mm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup.get(), page_margin_mm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup.get(), page_margin_mm, GTK_UNIT_MM);
  webkit_print_operation_set_page_setup(operation, setup.get());
}

namespace {

bool is_directory(const std::string &path) {
  return g_path_is_absolute(path.c_str()) && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
}

// The page names the document's folder; an untitled document (or a folder that is gone)
// prints into the user's documents folder, else the home folder.
std::string output_folder(const std::string &requested) {
  if (is_directory(requested)) return requested;
  const char *documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents && is_directory(documents)) return documents;
  return g_get_home_dir();
}

// The page puts the export name in the window title while it prints. A title is no path:
// separators are replaced so that the file always lands in the output folder.
std::string output_base_name(GtkWindow *window) {
  const char *title = window ? gtk_window_get_title(window) : nullptr;
  std::string name = title ? title : "";
  std::replace(name.begin(), name.end(), '/', '_');
  if (name.find_first_not_of(" \t") == std::string::npos) return "Untitled";
  return name;
}

// "Print to File" proposes <folder>/<base name>.pdf instead of output.pdf in the working
// directory of the process. GTK's file printer joins the folder to the name as a file name:
// the folder is a path here, not a URI.
void propose_output_file(WebKitPrintOperation *operation, GtkWindow *window,
                         const std::string &folder) {
  auto settings = adopt(gtk_print_settings_new());
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_DIR, output_folder(folder).c_str());
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_BASENAME,
                         output_base_name(window).c_str());
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  webkit_print_operation_set_print_settings(operation, settings.get());
}

// Holds the page's call until the print has ended; dropped unanswered, it rejects.
struct PendingPrint {
  std::shared_ptr<Responder> responder;
  std::string failure;
};

void on_print_failed(WebKitPrintOperation *, GError *error, gpointer data) {
  static_cast<PendingPrint *>(data)->failure = error ? error->message : "printing failed";
}

void on_print_finished(WebKitPrintOperation *, gpointer data) {
  auto *pending = static_cast<PendingPrint *>(data);
  if (!pending->responder) return;
  if (pending->failure.empty())
    pending->responder->resolve(true);
  else
    pending->responder->reject(pending->failure);
  pending->responder.reset();
}

// The dialog runs its own loop until the user closes it. A cancelled dialog answers at once
// (false); a print answers when WebKit has finished it (true) or failed.
void run_print_dialog(App &app, const std::string &label, const std::string &folder,
                      std::shared_ptr<Responder> responder) {
  WebKitWebView *view = native_web_view(app, label);
  if (!view) return responder->reject("webview not found: " + label);
  GtkWindow *window = native_window(app, label);
  auto operation = adopt(webkit_print_operation_new(view));
  use_document_page_setup(operation.get());
  propose_output_file(operation.get(), window, folder);
  auto owned = std::make_unique<PendingPrint>(PendingPrint{std::move(responder), {}});
  PendingPrint *pending = owned.get();
  connect(operation.get(), "failed", on_print_failed, pending);
  connect(operation.get(), "finished", on_print_finished, std::move(owned));
  // WebKit keeps the operation alive while it prints; the last reference ends the wait.
  if (webkit_print_operation_run_dialog(operation.get(), window) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    pending->responder->resolve(false);
    pending->responder.reset();
  }
}

void print(App &app, ServiceCall &call) {
  auto label = string_field(call, "label");
  if (refused(label, call)) return;
  if (!native_web_view(app, label.value()))
    return call.responder->reject("webview not found: " + label.value());
  std::string folder;
  if (auto it = call.args.find("folder"); it != call.args.end() && it->is_string())
    folder = it->get<std::string>();
  // Run from the loop, not inside the page's message: the dialog's own loop must not nest in
  // the delivery of the call.
  post_to_main([&app, label = label.value(), folder, responder = call.responder] {
    run_print_dialog(app, label, folder, responder);
  });
}

} // namespace

Service webview_service() {
  Service service;
  service.name = "webview";
  // window.print() becomes the asynchronous print request of this web view.
  service.page_script = R"js((() => {
  const { invoke } = window.__PENWICK_BRIDGE__; // the bridge's script runs first
  Object.defineProperty(window, 'print', {
    configurable: true, writable: true,
    value: function print() { invoke('webview.print', { label: 'main' }).catch(() => {}); },
  });
})();)js";
  service.operations = {{"webview.print", print}};
  return service;
}

} // namespace penwick::platform
