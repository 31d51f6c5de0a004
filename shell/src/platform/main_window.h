// A window of the application: a GtkWindow holding a slot for the menu bar above the web view.
#pragma once

#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell_api/shell.h"

namespace penwick::platform {

struct WebViewParts;

class MainWindow final : public Window {
public:
  // Creates the window from its record and starts loading its page.
  static std::unique_ptr<MainWindow> create(GtkApplication *gtk_app, const WebViewParts &parts,
                                            WebKitWebContext *web_context,
                                            const WindowConfig &config);
  ~MainWindow() override;

  std::string label() const override { return label_; }
  std::string title() const override;
  void set_title(const std::string &title) override;
  Status set_icon(const Icon &icon) override;
  void toggle_maximize() override;

  // Null once the window has been destroyed.
  GtkWindow *gtk_window() const { return window_; }
  WebKitWebView *web_view() const { return view_; }
  GtkBox *menu_slot() const { return menu_slot_; }
  void present();

private:
  MainWindow(std::string label) : label_(std::move(label)) {}
  void build(GtkApplication *gtk_app, const WebViewParts &parts, WebKitWebContext *web_context,
             const WindowConfig &config);
  static void on_destroy(GtkWidget *, gpointer self);

  std::string label_;
  GtkWindow *window_ = nullptr;
  GtkBox *menu_slot_ = nullptr;
  WebKitWebView *view_ = nullptr;
};

} // namespace penwick::platform
