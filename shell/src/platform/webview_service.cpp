// The web view part: the print dialog of a window's web view.
#include <webkit2/webkit2.h>

#include "platform/builtin_services.h"
#include "platform/gobject.h"
#include "platform/main_thread.h"
#include "service_args.h"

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

// The dialog runs its own loop until the user closes it; the page's call is answered first,
// since it never waits for the dialog.
void run_print_dialog(App &app, const std::string &label) {
  WebKitWebView *view = native_web_view(app, label);
  if (!view) return;
  auto operation = adopt(webkit_print_operation_new(view));
  use_document_page_setup(operation.get());
  webkit_print_operation_run_dialog(operation.get(), native_window(app, label));
}

void print(App &app, ServiceCall &call) {
  auto label = string_field(call, "label");
  if (refused(label, call)) return;
  if (!native_web_view(app, label.value()))
    return call.responder->reject("webview not found: " + label.value());
  call.responder->resolve(nullptr);
  post_to_main([&app, label = label.value()] { run_print_dialog(app, label); });
}

} // namespace

Service webview_service() {
  Service service;
  service.name = "webview";
  // window.print() becomes the asynchronous print request of this web view.
  service.page_script = R"js((() => {
  const post = (cmd, args) => window.__PENWICK_BRIDGE__.send(JSON.stringify({ cmd, args }));
  Object.defineProperty(window, 'print', {
    configurable: true, writable: true,
    value: function print() { post('webview.print', { label: 'main' }).catch(() => {}); },
  });
})();)js";
  service.operations = {{"webview.print", print}};
  return service;
}

} // namespace penwick::platform
