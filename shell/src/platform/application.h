// The built application on GTK: owns the GtkApplication, the windows, the services and the
// managed values, and runs the event loop.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/events.h"
#include "platform/gobject.h"
#include "platform/schemes.h"
#include "platform/web_view.h"
#include "bridge/router.h"
#include "shell_api/shell.h"

namespace penwick::platform {

class MainWindow;

class ShellApp final : public App, public Builder::Built {
public:
  ShellApp(Builder config, Context context, bool automation);
  ~ShellApp() override;

  // App
  const Context &context() const override { return context_; }
  ManagedValues &state() override { return state_; }
  Window *get_window(const std::string &label) override;
  Status emit(const std::string &event, const Json &payload) override;
  Status deliver(const std::string &window, std::int64_t channel, const Json &message) override;
  Status set_menu(const MenuBar &menu) override;
  void on_menu_event(MenuListener listener) override;
  void run_on_main(std::function<void()> work) override;
  void exit(int code) override;

  // Built
  [[noreturn]] void run(RunEventHandler handler) override;

  // Runs each service's on_start; the backend calls it once the application is built.
  void start_services();

private:
  static void on_startup(GApplication *, gpointer self);
  static void on_activate(GApplication *, gpointer self);
  static void on_open(GApplication *, GFile **files, gint count, gchar *hint, gpointer self);
  static gint on_command_line(GApplication *, GApplicationCommandLine *command_line,
                              gpointer self);
  static void on_shutdown(GApplication *, gpointer self);
  static void on_window_removed(GtkApplication *, GtkWindow *, gpointer self);

  MainWindow *main_window();
  // The label of the window that shows `view`, or "" for a view of no window.
  std::string window_of(WebKitWebView *view);
  void menu_clicked(const std::string &id);
  WebViewParts web_view_parts();
  void become_ready();
  Status create_windows();
  void hand_over(const RunEvent &event);
  void request_exit();

  Context context_;
  EventListeners listeners_;
  std::vector<Service> services_;
  ManagedValues state_;
  SetupHook setup_;
  bool automation_;
  Router router_;
  WebViewParts web_view_parts_;
  SchemeSources scheme_sources_;

  GObjectPtr<GtkApplication> gtk_app_;
  std::vector<std::unique_ptr<MainWindow>> windows_;
  std::vector<MenuListener> menu_listeners_;
  RunEventHandler handler_;
  bool ready_ = false;
  bool exit_requested_ = false;
  int exit_code_ = 0;
};

} // namespace penwick::platform
