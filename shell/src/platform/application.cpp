/*
 * Runs the application on a GtkApplication. The constructor puts the shell's own four services in
 * front of the configured ones, builds the router, web view parts and scheme sources, and connects
 * the GApplication signals with this object as their data. run enters the loop; "startup" then
 * registers the schemes, enables automation if asked, creates the windows and runs the setup hook,
 * and only after that hands Ready to the handler. Later launches and open requests become Opened
 * events. Removing the last window requests exit, and "shutdown" runs each service's on_exit. emit
 * and deliver move themselves onto the main thread.
 */
#include "platform/application.h"

#include <cstdio>
#include <cstdlib>

#include <webkit2/webkit2.h>

#include "platform/automation.h"
#include "platform/builtin_services.h"
#include "platform/main_thread.h"
#include "platform/main_window.h"
#include "platform/menu_bar.h"
#include "platform/open_requests.h"
#include "platform/schemes.h"
#include "services/resources.h"
#include "services/services.h"

namespace penwick::platform {
namespace {

// The shell's own parts come first; the application's services follow in order.
std::vector<Service> with_own_parts(std::vector<Service> services, EventListeners &listeners) {
  // Inserted in this order at the front: events, window, webview, resources; the configured
  // services keep their order behind them.
  services.insert(services.begin(), {events_service(listeners), penwick::window_service(),
                                     webview_service(), penwick::resources_service()});
  return services;
}

// std::abort ends the process without "shutdown", so no service's on_exit runs and no Exit event
// is handed over.
[[noreturn]] void stop(const std::string &message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

} // namespace

// Members initialize in declaration order: listeners_ is built before services_, which uses it;
// router_ follows services_, and web_view_parts_ and scheme_sources_ follow router_ and
// automation_. Reordering the declarations in the header would hand them unbuilt members.
ShellApp::ShellApp(Builder config, Context context, bool automation)
    : context_(std::move(context)), services_(with_own_parts(std::move(config.services_),
                                                             listeners_)),
      state_(std::move(config.state_)), setup_(std::move(config.setup_)), automation_(automation),
      router_(*this, services_, std::move(config.dispatcher_)), web_view_parts_(web_view_parts()),
      scheme_sources_{context_, router_, [this](WebKitWebView *view) { return window_of(view); }} {
  // The shell's own managed value: the handles its resources part releases.
  state_.manage(std::make_shared<ResourceTable>());

  // adopt takes ownership of the new application object.
  gtk_app_ = adopt(gtk_application_new(context_.identifier.c_str(), application_flags(automation)));
  refuse_unknown_options(G_APPLICATION(gtk_app_.get()));
  // Every handler gets this object as its data, so it must outlive the GtkApplication's signal
  // emissions.
  connect(gtk_app_.get(), "startup", on_startup, this);
  connect(gtk_app_.get(), "activate", on_activate, this);
  connect(gtk_app_.get(), "open", on_open, this);
  connect(gtk_app_.get(), "command-line", on_command_line, this);
  connect(gtk_app_.get(), "shutdown", on_shutdown, this);
  connect(gtk_app_.get(), "window-removed", on_window_removed, this);
}

ShellApp::~ShellApp() = default;

WebViewParts ShellApp::web_view_parts() {
  // The callback lets a web view drop the event listeners that are registered for its window
  // label.
  WebViewParts parts{router_, {}, automation_, [this](const std::string &window) {
                       listeners_.forget_window(window);
                     }};
  // One page script per service, in services_ order, so the shell's own scripts come first.
  for (const auto &service : services_)
    parts.page_scripts.push_back(service.page_script);
  return parts;
}

void ShellApp::start_services() {
  // In services_ order; backend.cpp calls this at build time, before run starts the loop.
  for (const auto &service : services_)
    if (service.on_start)
      service.on_start(*this);
}

// The cast holds because windows_ holds only MainWindow objects.
MainWindow *ShellApp::main_window() { return static_cast<MainWindow *>(get_window("main")); }

std::string ShellApp::window_of(WebKitWebView *view) {
  for (auto &window : windows_)
    if (view && window->web_view() == view) return window->label();
  return {};
}

Window *ShellApp::get_window(const std::string &label) {
  for (auto &window : windows_)
    if (window->label() == label)
      return window.get();
  return nullptr;
}

// --- the event loop ---

void ShellApp::run(RunEventHandler handler) {
  // Stored before the loop starts, so Ready and the events of the first launch reach it.
  handler_ = std::move(handler);
  std::vector<std::string> arguments = process_arguments();
  // argv points into the strings of arguments, which must outlive g_application_run; the trailing
  // nullptr ends the array.
  std::vector<char *> argv;
  for (auto &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int status = g_application_run(G_APPLICATION(gtk_app_.get()),
                                       static_cast<int>(arguments.size()), argv.data());
  // Exit is handed over only if Ready was.
  if (ready_)
    hand_over({RunEvent::Kind::Exit, {}});
  // A requested exit wins over the loop's status: closing the last window sets exit_requested_
  // with exit_code_ still 0, so the process ends with 0; exit(3) ends it with 3.
  std::exit(exit_requested_ ? exit_code_ : status);
}

// The primary instance only: a launch that forwards its files to a running one never gets here.
void ShellApp::on_startup(GApplication *, gpointer self) {
  static_cast<ShellApp *>(self)->become_ready();
}

void ShellApp::become_ready() {
  // The schemes are registered before any window exists, so the first view can already load them.
  WebKitWebContext *web_context = webkit_web_context_get_default();
  register_schemes(web_context, scheme_sources_);
  if (automation_)
    allow_automation(web_context, context_, [this]() -> WebKitWebView * {
      MainWindow *window = main_window();
      return window ? window->web_view() : nullptr;
    });
  // A window failure stops the process before the setup hook runs.
  if (Status created = create_windows(); !created)
    stop("Failed to setup app: " + created.error());
  // Runs after the windows exist, so a hook such as setup_app can find window "main".
  if (setup_)
    if (Status set_up = setup_(*this); !set_up)
      stop("Failed to setup app: " + set_up.error());
  // Set before Ready, so an exit during the handler still hands over Exit.
  ready_ = true;
  hand_over({RunEvent::Kind::Ready, {}});
}

Status ShellApp::create_windows() {
  WebKitWebContext *web_context = webkit_web_context_get_default();
  for (const auto &config : context_.windows) {
    // Windows marked as not created at launch are skipped.
    if (!config.create)
      continue;
    auto window = MainWindow::create(gtk_app_.get(), web_view_parts_, web_context, config);
    // Windows created earlier in the list stay in windows_ when a later one fails.
    if (!window->gtk_window())
      return Status::failure("window " + config.label + " was not created");
    windows_.push_back(std::move(window));
  }
  // Window "main" must be among the windows created at launch, whatever else the manifest lists.
  if (!main_window())
    return Status::failure("the manifest has no window \"main\"");
  return success();
}

void ShellApp::on_activate(GApplication *, gpointer self) {
  auto *app = static_cast<ShellApp *>(self);
  if (MainWindow *window = app->main_window())
    window->present();
}

void ShellApp::on_open(GApplication *, GFile **files, gint count, gchar *, gpointer self) {
  auto *app = static_cast<ShellApp *>(self);
  // Presents the window before the Opened event, and only if "main" exists.
  if (MainWindow *window = app->main_window())
    window->present();
  app->hand_over({RunEvent::Kind::Opened, urls_of(files, count)});
}

// Every launch's command line, this one's or a later one's forwarded here: its arguments as
// given, so that a file URL keeps its host. ("open" still comes from other programs' requests.)
gint ShellApp::on_command_line(GApplication *, GApplicationCommandLine *command_line,
                               gpointer self) {
  auto *app = static_cast<ShellApp *>(self);
  if (MainWindow *window = app->main_window())
    window->present();
  // A command line with no file URLs hands over no event; the returned 0 is that invocation's exit
  // status.
  if (std::vector<std::string> urls = urls_of(command_line); !urls.empty())
    app->hand_over({RunEvent::Kind::Opened, std::move(urls)});
  return 0;
}

void ShellApp::on_window_removed(GtkApplication *gtk_app, GtkWindow *, gpointer self) {
  // Checks the list of windows left after the removal; only once it is empty is exit requested.
  if (!gtk_application_get_windows(gtk_app))
    static_cast<ShellApp *>(self)->request_exit();
}

void ShellApp::on_shutdown(GApplication *, gpointer self) {
  auto *app = static_cast<ShellApp *>(self);
  // In services_ order, the same order as on_start.
  for (const auto &service : app->services_)
    if (service.on_exit)
      service.on_exit(*app);
}

void ShellApp::hand_over(const RunEvent &event) {
  // Before run stores a handler, events are dropped.
  if (handler_)
    handler_(*this, event);
}

// The handler hears of it, but cannot keep the application from ending.
void ShellApp::request_exit() {
  // Only the first request hands ExitRequested over; later ones return here.
  if (exit_requested_)
    return;
  exit_requested_ = true;
  hand_over({RunEvent::Kind::ExitRequested, {}});
}

void ShellApp::exit(int code) {
  // ExitRequested is handed over before the code is stored; a second call still overwrites the
  // code, so the last code given is the one used.
  request_exit();
  exit_code_ = code;
  g_application_quit(G_APPLICATION(gtk_app_.get()));
}

void ShellApp::run_on_main(std::function<void()> work) { post_to_main(std::move(work)); }

// --- events and menus ---

Status ShellApp::emit(const std::string &event, const Json &payload) {
  // Off the main thread, event and payload are copied into the posted work and success is returned
  // at once, before any page has heard of it.
  if (!on_main_thread()) {
    post_to_main([this, event, payload] { emit(event, payload); });
    return success();
  }
  // Only windows that registered a listener for this event; a window that is gone or has no web
  // view is skipped without error.
  for (const auto &label : listeners_.windows_listening_to(event)) {
    auto *window = static_cast<MainWindow *>(get_window(label));
    if (window && window->web_view())
      emit_to_page(window->web_view(), event, payload);
  }
  return success();
}

Status ShellApp::deliver(const std::string &label, std::int64_t channel, const Json &message) {
  // Off the main thread, success is returned before the window is looked up; only a call on the
  // main thread reports a missing window.
  if (!on_main_thread()) {
    post_to_main([this, label, channel, message] { deliver(label, channel, message); });
    return success();
  }
  auto *window = static_cast<MainWindow *>(get_window(label));
  if (!window || !window->web_view())
    return Status::failure("window " + label + " not found");
  deliver_to_page(window->web_view(), channel, message);
  return success();
}

Status ShellApp::set_menu(const MenuBar &menu) {
  MainWindow *window = main_window();
  if (!window || !window->gtk_window())
    return Status::failure("window main not found");
  // The menu's Quit action calls exit(0), which ends run with code 0.
  return install_menu_bar(*window, menu,
                          {[this](const std::string &id) { menu_clicked(id); },
                           [this] { exit(0); }});
}

void ShellApp::on_menu_event(MenuListener listener) {
  // Listeners are only appended, and one added twice is called twice per click.
  menu_listeners_.push_back(std::move(listener));
}

void ShellApp::menu_clicked(const std::string &id) {
  // Listeners run in registration order, then the handler gets MenuClicked, which carries no id.
  for (auto &listener : menu_listeners_)
    listener(*this, id);
  hand_over({RunEvent::Kind::MenuClicked, {}});
}

} // namespace penwick::platform
