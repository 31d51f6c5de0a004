/*
 * Builds an application window as a vertical box, with an unexpanded menu slot above a web view
 * that takes the remaining space, then starts loading the page. GTK may destroy the window on its
 * own, so the destroy handler clears all three widget pointers and every method checks window_
 * before touching GTK. The destructor disconnects the handlers it connected with this object as
 * data before it destroys a window that is still alive.
 */
#include "platform/main_window.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/gobject.h"
#include "platform/schemes.h"
#include "platform/web_view.h"

namespace penwick::platform {
namespace {

// A missing minimum is passed as -1, which leaves that axis without a minimum.
void apply_geometry(GtkWindow *window, const WindowConfig &config) {
  gtk_window_set_default_size(window, static_cast<gint>(config.width),
                              static_cast<gint>(config.height));
  if (config.min_width || config.min_height)
    gtk_widget_set_size_request(GTK_WIDGET(window),
                                static_cast<gint>(config.min_width.value_or(-1)),
                                static_cast<gint>(config.min_height.value_or(-1)));
  if (config.max_width || config.max_height) {
    GdkGeometry limits{};
    // A missing maximum becomes G_MAXSHORT, so only the configured axis is really limited.
    limits.max_width = static_cast<gint>(config.max_width.value_or(G_MAXSHORT));
    limits.max_height = static_cast<gint>(config.max_height.value_or(G_MAXSHORT));
    gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MAX_SIZE);
  }
  // An explicit position needs both x and y; with only one of them, centring is used if requested,
  // and otherwise GTK chooses the position.
  if (config.x && config.y)
    gtk_window_move(window, static_cast<gint>(*config.x), static_cast<gint>(*config.y));
  else if (config.center)
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
}

void apply_behaviour(GtkWindow *window, const WindowConfig &config) {
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_keep_below(window, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_accept_focus(window, config.focus);
  // Maximize and fullscreen come after the other settings and before the window is shown.
  if (config.maximized)
    gtk_window_maximize(window);
  if (config.fullscreen)
    gtk_window_fullscreen(window);
}

void destroy_window_on_close(WebKitWebView *, gpointer window) {
  gtk_widget_destroy(GTK_WIDGET(window));
}

} // namespace

std::unique_ptr<MainWindow> MainWindow::create(GtkApplication *gtk_app, const WebViewParts &parts,
                                               WebKitWebContext *web_context,
                                               const WindowConfig &config) {
  std::unique_ptr<MainWindow> window(new MainWindow(config.label));
  window->build(gtk_app, parts, web_context, config);
  return window;
}

void MainWindow::build(GtkApplication *gtk_app, const WebViewParts &parts,
                       WebKitWebContext *web_context, const WindowConfig &config) {
  window_ = GTK_WINDOW(gtk_application_window_new(gtk_app));
  apply_geometry(window_, config);
  apply_behaviour(window_, config);

  menu_slot_ = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  auto *layout = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  view_ = create_web_view(parts, web_context, config);
  gtk_box_pack_start(layout, GTK_WIDGET(menu_slot_), FALSE, FALSE, 0);
  // Only the web view expands, so the menu slot keeps its natural height.
  gtk_box_pack_start(layout, GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(layout));
  // On destruction, on_destroy clears the pointers that every other method checks.
  connect(window_, "destroy", on_destroy, this);
  // The automation session ends by closing its browsing context.
  if (parts.automation)
    connect(view_, "close", destroy_window_on_close, window_);

  // The page loads only after the view is packed and its signals are connected.
  webkit_web_view_load_uri(view_, app_url(config.url).c_str());
  if (config.visible)
    gtk_widget_show_all(GTK_WIDGET(window_));
  // Focus goes to the web view only for a window that is shown and accepts focus.
  if (config.visible && config.focus)
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

MainWindow::~MainWindow() {
  if (window_) {
    // Disconnecting first keeps the destroy signal from calling on_destroy during this
    // destruction.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

void MainWindow::on_destroy(GtkWidget *, gpointer self) {
  auto *window = static_cast<MainWindow *>(self);
  // After this, every accessor returns null and every method does nothing or reports the window as
  // closed.
  window->window_ = nullptr;
  window->menu_slot_ = nullptr;
  window->view_ = nullptr;
}

std::string MainWindow::title() const {
  const char *title = window_ ? gtk_window_get_title(window_) : nullptr;
  return title ? title : "";
}

void MainWindow::set_title(const std::string &title) {
  if (window_)
    gtk_window_set_title(window_, title.c_str());
}

Status MainWindow::set_icon(const Icon &icon) {
  if (!window_)
    return Status::failure("window " + label_ + " is closed");
  // The size is computed in std::size_t so that a large width times height cannot overflow int;
  // for example, a 16 by 16 icon needs exactly 1024 bytes.
  if (icon.width == 0 || icon.height == 0 ||
      icon.rgba.size() != std::size_t{icon.width} * icon.height * 4)
    return Status::failure("invalid icon: expected width * height * 4 bytes of RGBA");
  GBytesPtr bytes(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  // The pixbuf is 8-bit RGB with alpha and has a row stride of width * 4, which matches the byte
  // count checked above.
  auto pixbuf = adopt(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
      static_cast<int>(icon.height), static_cast<int>(icon.width * 4)));
  // The local pointers release only their own references when the method returns.
  gtk_window_set_icon(window_, pixbuf.get());
  return success();
}

void MainWindow::toggle_maximize() {
  if (!window_)
    return;
  if (gtk_window_is_maximized(window_))
    gtk_window_unmaximize(window_);
  else
    gtk_window_maximize(window_);
}

void MainWindow::present() {
  if (window_)
    gtk_window_present(window_);
}

} // namespace penwick::platform
