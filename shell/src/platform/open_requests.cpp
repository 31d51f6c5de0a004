#include "platform/open_requests.h"

#include <fstream>
#include <iterator>

#include "platform/automation.h"
#include "platform/gobject.h"

namespace penwick::platform {

std::vector<std::string> process_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < raw.size();) {
    const std::size_t end = raw.find('\0', start);
    arguments.push_back(raw.substr(start, end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  if (arguments.empty())
    arguments.emplace_back("penwick");
  return arguments;
}

GApplicationFlags application_flags(bool automation) {
  int flags = G_APPLICATION_HANDLES_OPEN;
  if (automation && !single_instance_in_automation())
    flags |= G_APPLICATION_NON_UNIQUE;
  return static_cast<GApplicationFlags>(flags);
}

std::vector<std::string> urls_of(GFile **files, gint count) {
  std::vector<std::string> urls;
  for (gint i = 0; i < count; ++i) {
    GCharPtr uri(g_file_get_uri(files[i]));
    if (uri)
      urls.emplace_back(uri.get());
  }
  return urls;
}

} // namespace penwick::platform
