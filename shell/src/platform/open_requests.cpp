/*
 * Turns the process's command line and the files or arguments that GApplication hands over into
 * URL strings, and sets the application flags that decide when a launch is forwarded to a running
 * instance.
 */
#include "platform/open_requests.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/automation.h"
#include "platform/gobject.h"

namespace penwick::platform {
namespace {

struct StrvFree {
  void operator()(gchar **strings) const { g_strfreev(strings); }
};
using GStrvPtr = std::unique_ptr<gchar *[], StrvFree>;

} // namespace

std::vector<std::string> process_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  // The arguments are NUL-separated; for example, "app\0-x\0" yields "app" and then "-x", and the
  // loop ends when start reaches the trailing NUL.
  const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < raw.size();) {
    const std::size_t end = raw.find('\0', start);
    arguments.push_back(raw.substr(start, end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  // An unreadable or empty file still yields a program name.
  if (arguments.empty())
    arguments.emplace_back("penwick");
  return arguments;
}

GApplicationFlags application_flags(bool automation) {
  int flags = G_APPLICATION_HANDLES_OPEN | G_APPLICATION_HANDLES_COMMAND_LINE;
  // Under automation the application is made non-unique, so each run gets its own process, unless
  // single_instance_in_automation says otherwise.
  if (automation && !single_instance_in_automation())
    flags |= G_APPLICATION_NON_UNIQUE;
  return static_cast<GApplicationFlags>(flags);
}

// Without options of its own, an application that handles its command line would be handed
// unknown options as arguments.
void refuse_unknown_options(GApplication *application) {
  // A table holding only the zero terminator registers no options.
  static const GOptionEntry none[] = {{}};
  g_application_add_main_option_entries(application, none);
}

std::vector<std::string> urls_of(GFile **files, gint count) {
  std::vector<std::string> urls;
  for (gint i = 0; i < count; ++i) {
    GCharPtr uri(g_file_get_uri(files[i]));
    // A file that gives no URI is skipped.
    if (uri)
      urls.emplace_back(uri.get());
  }
  return urls;
}

std::string url_of_argument(const char *argument, const char *cwd) {
  // A relative argument that begins with a URI scheme is kept as written; anything else, such as a
  // relative file name, is resolved against the caller's working directory into a file URI.
  if (!g_path_is_absolute(argument) && g_uri_peek_scheme(argument))
    return argument;
  auto file = adopt(cwd ? g_file_new_for_commandline_arg_and_cwd(argument, cwd)
                        : g_file_new_for_commandline_arg(argument));
  GCharPtr uri(g_file_get_uri(file.get()));
  return uri ? uri.get() : "";
}

std::vector<std::string> urls_of(GApplicationCommandLine *command_line) {
  gint count = 0;
  GStrvPtr arguments(g_application_command_line_get_arguments(command_line, &count));
  const gchar *cwd = g_application_command_line_get_cwd(command_line);
  std::vector<std::string> urls;
  // Index 0 is the program name; arguments that give no URL are dropped.
  for (gint i = 1; i < count; ++i)
    if (std::string url = url_of_argument(arguments[i], cwd); !url.empty())
      urls.push_back(std::move(url));
  return urls;
}

} // namespace penwick::platform
