// The watch with real files and a running GLib main loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <glib.h>

#include "platform/file_watch.h"

namespace penwick::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test gets a fresh temporary folder holding doc.md with "first" in it. Every report the
// watch sends is kept, together with the moment it arrived.
class FileWatchTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in the buffer with the new folder's name; ASSERT_NE stops SetUp
    // if the folder could not be made.
    std::string pattern = (fs::temp_directory_path() / "penwick-watch-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "doc.md";
    write(file_, "first");
  }
  // Removes the folder and anything the test left inside it.
  void TearDown() override { fs::remove_all(dir_); }

  static void write(const fs::path &path, const std::string &text) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next step runs.
    std::ofstream(path, std::ios::binary) << text;
  }

  // Runs the loop for `time`, doing `step` at the start.
  void run_for(std::chrono::milliseconds time, const std::function<void()> &step = {}) {
    // The step runs before the loop starts, so whatever the watch does in response to it is
    // dispatched during the timed run.
    if (step) step();
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    // A one-shot timer on the default main context ends the run after `time`, for example 150 ms;
    // the watch's reports are delivered while the loop runs.
    g_timeout_add(
        static_cast<guint>(time.count()),
        [](gpointer l) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop *>(l));
          // G_SOURCE_REMOVE makes the timer fire only once.
          return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  }

  // Runs the loop until `count` reports have come (at most `limit`).
  void run_until_reports(std::size_t count, std::chrono::milliseconds limit = 5000ms) {
    // Polls without blocking and sleeps 1 ms whenever nothing was dispatched. It returns at
    // `count` reports or at the deadline, whichever comes first, and the assertions that follow
    // catch any shortfall.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (events_.size() < count && std::chrono::steady_clock::now() < deadline)
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }

  // Watches doc.md itself.
  std::shared_ptr<FileWatch> start(std::chrono::milliseconds delay) { return start(file_, delay); }

  std::shared_ptr<FileWatch> start(const fs::path &path, std::chrono::milliseconds delay) {
    // The callback pushes to events_ and times_ together, so times_[i] is always the arrival time
    // of events_[i].
    auto watch = FileWatch::start({path.string()}, delay, [this](const Json &event) {
      events_.push_back(event);
      times_.push_back(std::chrono::steady_clock::now());
    });
    EXPECT_TRUE(watch.ok()) << (watch.ok() ? "" : watch.error());
    run_for(50ms); // lets the monitor settle before the first change
    // When start fails, the error has already been reported through EXPECT_TRUE and nullptr is
    // returned.
    return watch.ok() ? watch.value() : nullptr;
  }

  // True only when "type" is an object with exactly one key, and that key is `key`; a type that
  // names both "modify" and "remove" fails.
  bool only_key(const Json &event, const char *key) {
    return event["type"].is_object() && event["type"].size() == 1 && event["type"].contains(key);
  }

  fs::path dir_, file_;
  std::vector<Json> events_;
  std::vector<std::chrono::steady_clock::time_point> times_;
};

// Writes land at about 0, 150 and 300 ms. Each comes within 400 ms of the one before, so they
// collapse into a single report, and the final 1000 ms run leaves time for it to arrive.
TEST_F(FileWatchTest, SeveralWritesWithinTheDelayGiveOneReportAfterIt) {
  auto watch = start(400ms);
  const auto began = std::chrono::steady_clock::now();
  run_for(150ms, [&] { write(file_, "second"); });
  run_for(150ms, [&] { write(file_, "third"); });
  run_for(1000ms, [&] { write(file_, "fourth"); });
  ASSERT_EQ(events_.size(), 1u) << Json(events_).dump();
  EXPECT_TRUE(only_key(events_[0], "modify")) << events_[0].dump();
  EXPECT_EQ(events_[0]["paths"], Json::array({file_.string()}));
  EXPECT_EQ(events_[0]["attrs"], Json::object());
  EXPECT_GE(times_[0] - began, 300ms + 400ms); // after the last write, plus the delay
}

// A temporary file in the same folder is renamed over doc.md. This must be reported as one
// "modify" of doc.md, with no removal and no mention of the temporary path.
TEST_F(FileWatchTest, AnAtomicReplaceIsAChangeOfThePath) {
  auto watch = start(200ms);
  run_for(800ms, [&] {
    write(dir_ / "doc.md.tmp", "replaced");
    fs::rename(dir_ / "doc.md.tmp", file_);
  });
  ASSERT_EQ(events_.size(), 1u) << Json(events_).dump();
  EXPECT_TRUE(only_key(events_[0], "modify")) << events_[0].dump();
  EXPECT_EQ(events_[0]["paths"], Json::array({file_.string()}));
}

// Deleting the watched file gives a single "remove" report.
TEST_F(FileWatchTest, ARemovalIsRemove) {
  auto watch = start(200ms);
  run_for(800ms, [&] { fs::remove(file_); });
  ASSERT_EQ(events_.size(), 1u) << Json(events_).dump();
  EXPECT_TRUE(only_key(events_[0], "remove")) << events_[0].dump();
}

// The watch covers only its path; a new file in the same folder gives nothing within 500 ms.
TEST_F(FileWatchTest, OtherFilesOfTheFolderAreNotReported) {
  auto watch = start(100ms);
  run_for(500ms, [&] { write(dir_ / "other.md", "x"); });
  EXPECT_TRUE(events_.empty()) << Json(events_).dump();
}

// close runs straight after the write, before the loop dispatches anything, so nothing about that
// write may be reported.
TEST_F(FileWatchTest, AClosedWatchReportsNothing) {
  auto watch = start(100ms);
  run_for(500ms, [&] {
    write(file_, "changed");
    watch->close();
  });
  EXPECT_TRUE(events_.empty()) << Json(events_).dump();
}

// A path that does not exist is refused when the watch starts, with the OS error text.
TEST_F(FileWatchTest, AMissingPathIsRefused) {
  auto watch = FileWatch::start({(dir_ / "missing.md").string()}, 100ms, [](const Json &) {});
  ASSERT_FALSE(watch.ok());
  EXPECT_EQ(watch.error(), "No such file or directory (os error 2)");
}

// A document opened through a symbolic link: its text lives in the link's target, elsewhere.
class LinkedFileWatchTest : public FileWatchTest {
protected:
  // link.md is a relative symbolic link to real/doc.md, resolved from the link's own folder. The
  // fixture's doc.md is still there, but it is not the link's target.
  void SetUp() override {
    FileWatchTest::SetUp();
    fs::create_directory(dir_ / "real");
    target_ = dir_ / "real" / "doc.md";
    write(target_, "first");
    link_ = dir_ / "link.md";
    fs::create_symlink("real/doc.md", link_);
  }

  // Points the link at `to` the way `ln -sfn` does: a new link renamed over the old.
  void relink(const fs::path &to) {
    // Renaming the new link over the old one replaces it in a single step, so link.md never goes
    // missing in between.
    fs::create_symlink(to, dir_ / "link.md.new");
    fs::rename(dir_ / "link.md.new", link_);
  }

  fs::path target_, link_;
};

// Both ways of changing the target's text must be reported as a "modify" of the link path.
TEST_F(LinkedFileWatchTest, AChangeWhereTheTextLivesIsAChangeOfTheLink) {
  const std::vector<std::pair<const char *, std::function<void()>>> changes = {
      {"written in place", [this] { write(target_, "second"); }},
      {"replaced through a temporary file",
       [this] {
         write(dir_ / "real" / "doc.md.tmp", "third");
         fs::rename(dir_ / "real" / "doc.md.tmp", target_);
       }},
  };
  for (const auto &[what, change] : changes) {
    SCOPED_TRACE(what);
    // Each iteration starts its own watch, and the previous watch went out of scope at the end of
    // its iteration, so the report lists start empty.
    events_.clear();
    auto watch = start(link_, 100ms);
    // The change is made with no timed run first; run_until_reports then waits up to 5 s for the
    // one report.
    change();
    run_until_reports(1);
    ASSERT_EQ(events_.size(), 1u) << Json(events_).dump();
    EXPECT_TRUE(only_key(events_[0], "modify")) << events_[0].dump();
    // Reports name the link, the path that was opened, not the file the text lives in.
    EXPECT_EQ(events_[0]["paths"], Json::array({link_.string()}));
  }
}

// Deleting the target while the link stays must be reported as a "remove" of the link.
TEST_F(LinkedFileWatchTest, ARemovedTargetIsARemovalOfTheLink) {
  auto watch = start(link_, 100ms);
  fs::remove(target_);
  run_until_reports(1);
  ASSERT_EQ(events_.size(), 1u) << Json(events_).dump();
  EXPECT_TRUE(only_key(events_[0], "remove")) << events_[0].dump();
  EXPECT_EQ(events_[0]["paths"], Json::array({link_.string()}));
}

// Swapping where the link points is itself reported as a change, and from then on the watch
// follows the new target instead of the old one.
TEST_F(LinkedFileWatchTest, AReplacedLinkIsSeenAndItsNewTargetFollowed) {
  const fs::path other = dir_ / "real" / "other.md";
  write(other, "other");
  auto watch = start(link_, 100ms);
  relink("real/other.md");
  run_until_reports(1);
  ASSERT_EQ(events_.size(), 1u) << Json(events_).dump();
  EXPECT_TRUE(only_key(events_[0], "modify")) << events_[0].dump();
  EXPECT_EQ(events_[0]["paths"], Json::array({link_.string()}));

  // The old target is no longer the document; the new one is.
  run_for(400ms, [&] { write(target_, "not the document any more"); });
  // 400 ms after a write to the old target, there is still only the relink report.
  EXPECT_EQ(events_.size(), 1u) << Json(events_).dump();
  write(other, "changed where the text lives now");
  run_until_reports(2);
  ASSERT_EQ(events_.size(), 2u) << Json(events_).dump();
  EXPECT_TRUE(only_key(events_[1], "modify")) << events_[1].dump();
  EXPECT_EQ(events_[1]["paths"], Json::array({link_.string()}));
}

} // namespace
} // namespace penwick::platform
