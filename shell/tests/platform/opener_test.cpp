// Revealing a file through the desktop's file-manager interface, on a private session bus with
// a stand-in file manager; and the opener's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <gio/gio.h>

#include "../recording_app.h"
#include "platform/backend.h"

namespace penwick {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// Keeps the most recent answer as {"ok": value} or {"error": value}. It stays empty until an
// answer comes, which is what call() waits for.
class Answer : public platform::Responder {
public:
  void resolve(Json value) override { result = Json{{"ok", std::move(value)}}; }
  void reject(Json value) override { result = Json{{"error", std::move(value)}}; }
  std::optional<Json> result;
};

constexpr const char *file_manager_xml = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>)";

class OpenerTest : public ::testing::Test {
protected:
  // g_test_dbus_up starts the bus and points this process's session bus address at it, so the
  // suite's calls reach this bus.
  static void SetUpTestSuite() {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
  }
  static void TearDownTestSuite() {
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "penwick-opener-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // Each step runs only if its part was set up, since tests that never start the file manager
  // leave these fields at zero or null. The steps undo start_file_manager in reverse order.
  void TearDown() override {
    if (owner_) g_bus_unown_name(owner_);
    if (registration_) g_dbus_connection_unregister_object(service_bus_, registration_);
    if (service_bus_) g_object_unref(service_bus_);
    fs::remove_all(dir_);
  }

  // A file manager that records the items it is asked to show.
  void start_file_manager() {
    // A connection of its own to the private bus. It authenticates as a client and registers with
    // the bus, which it must do before it can own a name.
    service_bus_ = g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(bus_),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(service_bus_, nullptr);
    GDBusNodeInfo *node = g_dbus_node_info_new_for_xml(file_manager_xml, nullptr);
    // Only a method-call handler is given; the interface has no properties. The handler does not
    // check the method name, since ShowItems is the only method declared.
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection *, const char *, const char *, const char *, const char *,
           GVariant *parameters, GDBusMethodInvocation *invocation, gpointer self) {
          auto *test = static_cast<OpenerTest *>(self);
          const char **uris = nullptr;
          const char *startup = nullptr;
          // "^a&s" yields a NULL-terminated array whose strings point into `parameters`, so only
          // the array is freed. The startup id is read but not used.
          g_variant_get(parameters, "(^a&s&s)", &uris, &startup);
          for (const char **uri = uris; uri && *uri; ++uri)
            test->shown_.push_back(*uri);
          g_free(uris);
          // An empty reply completes the caller's call.
          g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr,
        nullptr,
        {}};
    // `this` is the user data, which is how the handler reaches shown_.
    registration_ =
        g_dbus_connection_register_object(service_bus_, "/org/freedesktop/FileManager1",
                                          node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    // The name is owned without callbacks; acquisition is only awaited by the fixed wait below.
    owner_ = g_bus_own_name_on_connection(service_bus_, "org.freedesktop.FileManager1",
                                          G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr,
                                          nullptr);
    // The condition is never true, so this just runs the loop for 200 ms, long enough for the name
    // to be taken before the opener is called.
    spin_until([&] { return false; }, 200);
  }

  // Runs non-blocking iterations until `done` holds or the timeout passes. It returns in either
  // case, so callers check the outcome themselves.
  template <class Done> void spin_until(Done done, int timeout_ms = 5000) {
    const gint64 deadline = g_get_monotonic_time() + timeout_ms * 1000;
    while (!done() && g_get_monotonic_time() < deadline)
      g_main_context_iteration(nullptr, FALSE);
  }

  // Builds a fresh opener service, runs each of its operations that has this name, as window
  // "main" with the given scope, then waits up to 5 s. If no answer comes, it returns "no answer",
  // so a timeout shows up as a mismatch.
  Json call(const std::string &operation, Json args, std::vector<Json> scope = {}) {
    auto service = opener_service();
    auto answer = std::make_shared<Answer>();
    platform::ServiceCall call{operation, std::move(args), "main", std::move(scope), answer};
    for (auto &[name, run] : service.operations)
      if (name == operation) run(app_, call);
    spin_until([&] { return answer->result.has_value(); });
    return answer->result.value_or(Json("no answer"));
  }

  static GTestDBus *bus_;
  GDBusConnection *service_bus_ = nullptr;
  guint registration_ = 0, owner_ = 0;
  std::vector<std::string> shown_;
  testing::RecordingApp app_;
  fs::path dir_;
};

GTestDBus *OpenerTest::bus_ = nullptr;

// The file name contains a space and a non-ASCII letter. The expected URI comes from
// g_filename_to_uri, so the test checks that the opener encodes such names the same way.
TEST_F(OpenerTest, RevealsFilesThroughTheFileManagerInterface) {
  start_file_manager();
  const auto file = dir_ / "notes ä.md";
  std::ofstream(file) << "x";
  EXPECT_EQ(call("opener.reveal_item_in_dir", {{"paths", {file.string()}}}),
            Json({{"ok", nullptr}}));
  GError *error = nullptr;
  char *uri = g_filename_to_uri(file.c_str(), nullptr, &error);
  ASSERT_NE(uri, nullptr);
  EXPECT_EQ(shown_, std::vector<std::string>{uri});
  g_free(uri);
}

// No file manager is running here, so each of these answers is a refusal that the opener gives
// itself.
TEST_F(OpenerTest, RefusesMissingFilesAndAddressesOutsideTheScope) {
  EXPECT_EQ(call("opener.reveal_item_in_dir", {{"paths", {(dir_ / "gone.md").string()}}}),
            Json({{"error", "No such file or directory (os error 2)"}}));
  // An empty path list is refused rather than revealing nothing.
  EXPECT_EQ(call("opener.reveal_item_in_dir", {{"paths", Json::array()}}),
            Json({{"error", "no path to reveal"}}));
  const std::vector<Json> https_only{Json{{"allow", "https://**"}}};
  for (const char *url : {"http://example.com/", "HTTPS://example.com/", "file:///etc/passwd"})
    EXPECT_EQ(call("opener.open_url", {{"url", url}}, https_only),
              Json({{"error", std::string("Not allowed to open url ") + url}}));
  // Without the grant's scope nothing is within it.
  EXPECT_EQ(call("opener.open_url", {{"url", "https://example.com/"}}),
            Json({{"error", "Not allowed to open url https://example.com/"}}));
}

} // namespace
} // namespace penwick
