// The services that need no GTK, driven through their operations with the fake App.
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "recording_app.h"
#include "services/services.h"
#include "test_support.h"

namespace penwick::testing {
namespace {

// Points XDG_DATA_HOME at a scratch directory for the test's life.
class DataHome {
public:
  // Remembers any existing value so the destructor can put it back; the final 1 makes setenv
  // overwrite a value already set.
  explicit DataHome(const std::string &path) {
    if (const char *old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  // Restores the saved value, or removes the variable when none was set before, so later tests see
  // the environment as it was.
  ~DataHome() {
    if (saved_)
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

private:
  std::optional<std::string> saved_;
};

class StoreService : public ::testing::Test {
protected:
  // The identifier is the store's subdirectory under the data home, which file_of relies on when
  // it reads saved files back.
  StoreService() { app_.context_.identifier = "com.penwick.test"; }

  CallOutcome call(const std::string &operation, const Json &args) {
    return call_service(service_, operation, args, app_);
  }
  // Loads a store by name and returns its resource handle; a rejected load fails the test and
  // prints the rejection text.
  std::int64_t load(const std::string &name) {
    auto outcome = call("store.load", {{"path", name}});
    EXPECT_TRUE(outcome.resolved()) << outcome.value();
    return outcome.value().get<std::int64_t>();
  }
  std::string file_of(const std::string &name) { return dir_.path("com.penwick.test/" + name); }

  // Members are built in declaration order, so the scratch directory exists before DataHome points
  // XDG_DATA_HOME at it. They are destroyed in reverse order, so the variable is restored before
  // the directory is removed.
  ScratchDirectory dir_;
  DataHome home_{dir_.root().string()};
  FakeApp app_;
  platform::Service service_ = key_value_store_service();
};

TEST_F(StoreService, LoadingAFileAgainGivesTheSameHandle) {
  const auto rid = load("settings.json");
  EXPECT_EQ(load("settings.json"), rid);
  EXPECT_NE(load("other.json"), rid);
}

// Once closed, the old handle no longer stands for the store, and loading the same name again
// registers a new one.
TEST_F(StoreService, AClosedStoreLoadsUnderANewHandle) {
  const auto rid = load("settings.json");
  ASSERT_TRUE(app_.resources().close(rid));
  EXPECT_NE(load("settings.json"), rid);
}

TEST_F(StoreService, RefusesNamesOutsideTheDataDirectory) {
  // An absolute path and one climbing out with .. are both refused with the same message form.
  for (const char *name : {"/etc/passwd", "../x.json"}) {
    SCOPED_TRACE(name);
    auto outcome = call("store.load", {{"path", name}});
    ASSERT_TRUE(outcome.rejected());
    EXPECT_EQ(outcome.value(),
              std::string("store path `") + name + "` must name a file inside the data directory");
  }
}

TEST_F(StoreService, EntriesRoundTripAndSaveWritesTheFile) {
  const auto rid = load("s.json");
  EXPECT_TRUE(call("store.set", {{"rid", rid}, {"key", "theme"}, {"value", "dark"}}).resolved());
  // store.get answers a pair of the value and whether the key was present, so a missing key gives
  // [null, false].
  EXPECT_EQ(call("store.get", {{"rid", rid}, {"key", "theme"}}).value(),
            Json::array({"dark", true}));
  EXPECT_EQ(call("store.get", {{"rid", rid}, {"key", "none"}}).value(),
            Json::array({nullptr, false}));
  // Entries come back as a list of key-value pairs, not as an object.
  EXPECT_EQ(call("store.entries", {{"rid", rid}}).value(), Json::array({{"theme", "dark"}}));
  EXPECT_TRUE(call("store.save", {{"rid", rid}}).resolved());
  EXPECT_EQ(Json::parse(read_bytes(file_of("s.json"))), Json({{"theme", "dark"}}));
  // Deleting answers whether the key existed, so a second delete of the same key gives false.
  EXPECT_EQ(call("store.delete", {{"rid", rid}, {"key", "theme"}}).value(), true);
  EXPECT_EQ(call("store.delete", {{"rid", rid}, {"key", "theme"}}).value(), false);
}

TEST_F(StoreService, UnknownOrForeignHandlesAreRefused) {
  // A plain Resource that is not a store. The store operations refuse it in the same way as 99, an
  // id that was never issued.
  const auto watch = app_.resources().add(std::make_shared<Resource>());
  for (const Json &rid : {Json(99), Json(watch)}) {
    auto outcome = call("store.get", {{"rid", rid}, {"key", "k"}});
    ASSERT_TRUE(outcome.rejected());
    EXPECT_EQ(outcome.value(), "resource id " + rid.dump() + " is invalid");
  }
  // Without a rid argument, the argument reader's error is passed on as the rejection.
  auto missing = call("store.clear", Json::object());
  ASSERT_TRUE(missing.rejected());
  EXPECT_EQ(missing.value(),
            "invalid args `rid` for command `store.clear`: command store.clear missing required "
            "key rid");
}

TEST_F(StoreService, UnsavedChangesAreSavedAtExit) {
  const auto rid = load("s.json");
  call("store.set", {{"rid", rid}, {"key", "k"}, {"value", 1}});
  // on_exit writes the store to its file even though store.save was never called.
  service_.on_exit(app_);
  EXPECT_EQ(Json::parse(read_bytes(file_of("s.json"))), Json({{"k", 1}}));
}

TEST_F(StoreService, WithoutTheResourceTableTheCallIsRefused) {
  RecordingApp bare;
  auto responder = std::make_shared<RecordingResponder>();
  platform::ServiceCall call{"store.load", {{"path", "s.json"}}, "main", {}, responder};
  // The first registered operation is invoked by hand with its own responder. Exactly one answer
  // must come back, and it must be a rejection.
  service_.operations.front().second(bare, call);
  ASSERT_EQ(responder->answers.size(), 1u);
  EXPECT_FALSE(responder->answers[0].resolved);
}

// A watch that the test starts and stops by hand.
struct FakeWatch : Watch {
  // Only records the close, so tests can check that unwatch or exit reached the watch.
  void close() override { closed = true; }
  bool closed = false;
};

class FileSystemService : public ::testing::Test {
protected:
  // Scope defaults to allowing every path, so only the scope test has to pass one.
  CallOutcome watch(const Json &args, std::vector<Json> scope = {Json{{"allow", "**"}}}) {
    return call_service(service_, "fs.watch", args, app_, std::move(scope));
  }

  struct Started {
    std::vector<std::string> paths;
    std::chrono::milliseconds delay;
    WatchReport report;
    std::shared_ptr<FakeWatch> watch;
  };
  std::vector<Started> started_;
  std::optional<std::string> refusal_;
  FakeApp app_;
  // The injected starter records each request in started_ and hands back a FakeWatch, or fails
  // with refusal_ once a test sets it. Tests can then trigger reports and failures by hand.
  platform::Service service_ = file_system_service(
      [this](const std::vector<std::string> &paths, std::chrono::milliseconds delay,
             WatchReport report) -> platform::Result<std::shared_ptr<Watch>> {
        if (refusal_) return platform::Result<std::shared_ptr<Watch>>::failure(*refusal_);
        auto watch = std::make_shared<FakeWatch>();
        started_.push_back({paths, delay, std::move(report), watch});
        return std::shared_ptr<Watch>(watch);
      });
};

TEST_F(FileSystemService, AWatchReportsToTheChannelOfItsWindow) {
  auto outcome = watch({{"paths", {"/a.md", "/b.md"}}, {"channel", 7}});
  ASSERT_TRUE(outcome.resolved());
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].paths, (std::vector<std::string>{"/a.md", "/b.md"}));
  // Calling the stored report stands in for a file change. The message must reach the calling
  // window, main, on the channel given in the arguments.
  started_[0].report({{"type", "modify"}});
  ASSERT_EQ(app_.delivered.size(), 1u);
  EXPECT_EQ(app_.delivered[0].window, "main");
  EXPECT_EQ(app_.delivered[0].channel, 7);
  EXPECT_EQ(app_.delivered[0].message, Json({{"type", "modify"}}));
  // The resolved value is the watch's resource id, and it must be registered as a Watch.
  EXPECT_TRUE(app_.resources().get_as<Watch>(outcome.value().get<std::int64_t>()));
}

TEST_F(FileSystemService, TheDelayIsTheOptionsOrTwoSeconds) {
  struct Case {
    Json options;
    std::chrono::milliseconds delay;
  };
  // A delayMs of 500 is kept, while an empty object, -1, the string "9" and null all fall back to
  // 2000 ms.
  for (const auto &[options, delay] : {Case{{{"delayMs", 500}}, std::chrono::milliseconds(500)},
                                       Case{Json::object(), std::chrono::milliseconds(2000)},
                                       Case{{{"delayMs", -1}}, std::chrono::milliseconds(2000)},
                                       Case{{{"delayMs", "9"}}, std::chrono::milliseconds(2000)},
                                       Case{nullptr, std::chrono::milliseconds(2000)}}) {
    SCOPED_TRACE(options.dump());
    // Cleared each round so that index 0 is the watch started for this case.
    started_.clear();
    ASSERT_TRUE(watch({{"paths", "/a.md"}, {"channel", 1}, {"options", options}}).resolved());
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].delay, delay);
  }
}

TEST_F(FileSystemService, PathsOutsideTheScopeAndFailedStartsAreRefused) {
  // One path outside the scope refuses the whole call and names the offending path, and no watch
  // is started.
  auto outside =
      watch({{"paths", {"/home/a.md", "/etc/x"}}, {"channel", 1}}, {Json{{"allow", "/home/**"}}});
  ASSERT_TRUE(outside.rejected());
  EXPECT_EQ(outside.value(), "path not allowed on the configured scope: /etc/x");
  EXPECT_TRUE(started_.empty());

  // With refusal_ set, the starter fails and its error text reaches the caller unchanged.
  refusal_ = "No such file or directory (os error 2)";
  auto failed = watch({{"paths", "/gone.md"}, {"channel", 1}});
  ASSERT_TRUE(failed.rejected());
  EXPECT_EQ(failed.value(), *refusal_);
}

TEST_F(FileSystemService, UnwatchClosesOnlyAWatch) {
  const auto rid = watch({{"paths", "/a.md"}, {"channel", 1}}).value().get<std::int64_t>();
  // A plain Resource: unwatch must refuse it and leave it registered rather than close it.
  const auto store = app_.resources().add(std::make_shared<Resource>());
  auto foreign = call_service(service_, "fs.unwatch", {{"rid", store}}, app_);
  ASSERT_TRUE(foreign.rejected());
  EXPECT_EQ(foreign.value(), "resource id " + std::to_string(store) + " is invalid");
  EXPECT_TRUE(app_.resources().get(store));

  // Unwatching a real watch closes it and removes its handle from the table.
  EXPECT_TRUE(call_service(service_, "fs.unwatch", {{"rid", rid}}, app_).resolved());
  EXPECT_TRUE(started_[0].watch->closed);
  EXPECT_FALSE(app_.resources().get(rid));
}

TEST(ResourcesService, CloseReleasesAHandleOnceAndExitClosesTheRest) {
  FakeApp app;
  auto first = std::make_shared<FakeWatch>(), second = std::make_shared<FakeWatch>();
  const auto rid = app.resources().add(first);
  app.resources().add(second);
  const auto service = resources_service();

  // Closing calls the resource's close and drops its handle, so a second close of the same id is
  // refused.
  EXPECT_TRUE(call_service(service, "resources.close", {{"rid", rid}}, app).resolved());
  EXPECT_TRUE(first->closed);
  auto again = call_service(service, "resources.close", {{"rid", rid}}, app);
  ASSERT_TRUE(again.rejected());
  EXPECT_EQ(again.value(), "resource id " + std::to_string(rid) + " is invalid");

  EXPECT_FALSE(second->closed);
  // on_exit closes the handles still open, as the second watch shows.
  service.on_exit(app);
  EXPECT_TRUE(second->closed);
}

TEST(WindowService, TitleAndMaximizeOfANamedWindow) {
  RecordingApp app;
  const auto service = window_service();
  EXPECT_TRUE(call_service(service, "window.set_title", {{"label", "main"}, {"value", "a.md"}}, app)
                  .resolved());
  EXPECT_EQ(app.window.title(), "a.md");
  // window.title reads back the title just set on the window named main.
  EXPECT_EQ(call_service(service, "window.title", {{"label", "main"}}, app).value(), "a.md");
  EXPECT_TRUE(call_service(service, "window.toggle_maximize", {{"label", "main"}}, app).resolved());
  EXPECT_EQ(app.window.maximize_toggles, 1);

  auto other = call_service(service, "window.title", {{"label", "other"}}, app);
  ASSERT_TRUE(other.rejected());
  EXPECT_EQ(other.value(), "window not found: other");
  // A missing value is refused, and the title stays a.md.
  auto no_value = call_service(service, "window.set_title", {{"label", "main"}}, app);
  ASSERT_TRUE(no_value.rejected());
  EXPECT_EQ(no_value.value(), "invalid args `value` for command `window.set_title`: command "
                              "window.set_title missing required key value");
  EXPECT_EQ(app.window.title(), "a.md");
}

} // namespace
} // namespace penwick::testing
