// The command line as GApplication hands it to the running instance, turned into the URLs that
// the run-event handler takes in: a file URL with a host must reach the host check.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "startup/file_url.h"
#include "platform/gobject.h"
#include "platform/open_requests.h"

namespace penwick::platform {
namespace {

struct Case {
  const char *argument;
  const char *url;                 // what the handler is given
  std::optional<std::string> path; // what the host check makes of it (nothing: ignored)
};

const Case cases[] = {
    {"file://otherhost/dir/a.md", "file://otherhost/dir/a.md", std::nullopt},
    {"FILE://OtherHost/dir/a.md", "FILE://OtherHost/dir/a.md", std::nullopt},
    {"file://localhost/dir/a.md", "file://localhost/dir/a.md", "/dir/a.md"},
    {"file:///dir/a%20b.md", "file:///dir/a%20b.md", "/dir/a b.md"},
    {"/dir/a b.md", "file:///dir/a%20b.md", "/dir/a b.md"},
    {"notes/a.md", "file:///launch/notes/a.md", "/launch/notes/a.md"},
    {"https://example.com/a.md", "https://example.com/a.md", std::nullopt},
};

TEST(OpenRequests, AnArgumentBecomesAUrlThatKeepsItsHost) {
  for (const auto &c : cases) {
    const std::string url = url_of_argument(c.argument, "/launch");
    EXPECT_EQ(url, c.url) << c.argument;
    EXPECT_EQ(file_url_to_path(url), c.path) << c.argument;
  }
}

// The whole road through GApplication: it parses the command line and emits "command-line"
// with the arguments, as it does in the running instance for a later launch's.
std::vector<std::string> urls_from_launch(std::vector<std::string> arguments) {
  auto application = adopt(g_application_new(
      "com.penwick.OpenRequestsTest",
      static_cast<GApplicationFlags>(application_flags(false) | G_APPLICATION_NON_UNIQUE)));
  refuse_unknown_options(application.get());
  std::vector<std::string> urls;
  auto on_command_line = +[](GApplication *, GApplicationCommandLine *line, gpointer out) {
    *static_cast<std::vector<std::string> *>(out) = urls_of(line);
    return 0;
  };
  connect(application.get(), "command-line", on_command_line, &urls);
  std::vector<char *> argv;
  for (auto &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  EXPECT_EQ(g_application_run(application.get(), static_cast<int>(arguments.size()), argv.data()), 0);
  return urls;
}

TEST(OpenRequests, ALaunchHandsOverEachArgumentAsGiven) {
  const std::vector<std::string> urls = urls_from_launch(
      {"penwick", "file://otherhost/dir/a.md", "file://localhost/dir/b.md", "/dir/c.md"});
  EXPECT_EQ(urls, (std::vector<std::string>{"file://otherhost/dir/a.md",
                                            "file://localhost/dir/b.md", "file:///dir/c.md"}));
}

} // namespace
} // namespace penwick::platform
