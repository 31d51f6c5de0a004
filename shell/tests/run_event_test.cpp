/*
 * Tests PendingFiles, a queue of paths that take_all empties, and handle_run_event, which turns
 * each local file URL of an open-documents event into a path, queues it and then emits
 * "file-opened" with it. FakeApp records the queue's contents at each emit, which shows that
 * queuing happens before the announcement. Other URLs, other event kinds and failed emits are
 * covered as well.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "startup/lib.h"
#include "startup/pending_files.h"
#include "test_support.h"

namespace penwick::testing {
namespace {

using Kind = platform::RunEvent::Kind;
using Paths = std::vector<std::string>;

TEST(PendingFiles, KeepsArrivalOrderAndDuplicatesAndEmptiesOnTake) {
  PendingFiles pending;
  // Taking from an empty queue gives an empty list.
  EXPECT_EQ(pending.take_all(), Paths{});
  for (const char *path : {"/b.md", "/a.md", "/b.md"})
    pending.push(path);
  EXPECT_EQ(pending.take_all(), (Paths{"/b.md", "/a.md", "/b.md"}));
  EXPECT_EQ(pending.take_all(), Paths{});
  pending.push("/c.md");
  EXPECT_EQ(pending.take_all(), Paths{"/c.md"});
}

// One thread pushes 10000 paths while this thread keeps taking batches until all have arrived.
// They must come out complete and in push order.
TEST(PendingFiles, LosesNothingUnderConcurrentUse) {
  PendingFiles pending;
  Paths taken;
  std::thread writer([&] {
    for (int i = 0; i < 10000; ++i)
      pending.push(std::to_string(i));
  });
  while (taken.size() < 10000) {
    Paths batch = pending.take_all();
    taken.insert(taken.end(), batch.begin(), batch.end());
  }
  writer.join();
  for (int i = 0; i < 10000; ++i)
    ASSERT_EQ(taken[i], std::to_string(i));
}

TEST(HandleRunEvent, QueuesEachFileBeforeAnnouncingIt) {
  FakeApp app;
  // queued_at_emit shows that b was not yet queued when a was announced, and that each path was
  // already queued at its own announcement.
  handle_run_event(app, {Kind::Opened, {"file:///docs/a.md", "file://localhost/docs/b%20c.md"}});

  ASSERT_EQ(app.emitted.size(), 2u);
  EXPECT_EQ(app.emitted[0].event, "file-opened");
  EXPECT_EQ(app.emitted[0].payload, Json("/docs/a.md"));
  EXPECT_EQ(app.emitted[0].queued_at_emit, Paths{"/docs/a.md"});
  EXPECT_EQ(app.emitted[1].payload, Json("/docs/b c.md"));
  EXPECT_EQ(app.emitted[1].queued_at_emit, (Paths{"/docs/a.md", "/docs/b c.md"}));
  EXPECT_EQ(app.pending().take_all(), (Paths{"/docs/a.md", "/docs/b c.md"}));
}

TEST(HandleRunEvent, SkipsWhatIsNotALocalFileAndKeepsTheRest) {
  FakeApp app;
  // The https address, the file URL with a host and the mailto address are skipped. %E9 is not
  // valid UTF-8 on its own, so the path keeps U+FFFD in its place.
  handle_run_event(app, {Kind::Opened,
                         {"https://example.com/a.md", "file://server/b.md", "file:///c%E9.md",
                          "mailto:x@example.com", "file:///d.md"}});
  EXPECT_EQ(app.pending().take_all(), (Paths{"/c\uFFFD.md", "/d.md"}));
  ASSERT_EQ(app.emitted.size(), 2u);
  EXPECT_EQ(app.emitted[0].payload, Json("/c\uFFFD.md"));
}

TEST(HandleRunEvent, TheSameDocumentTwiceIsQueuedAndAnnouncedTwice) {
  FakeApp app;
  handle_run_event(app, {Kind::Opened, {"file:///a.md"}});
  // This take_all stands for the page collecting its queue. The same document opened twice more is
  // queued and announced twice, not merged.
  EXPECT_EQ(app.pending().take_all(), Paths{"/a.md"}); // the page collected
  handle_run_event(app, {Kind::Opened, {"file:///a.md"}});
  handle_run_event(app, {Kind::Opened, {"file:///a.md"}});
  EXPECT_EQ(app.emitted.size(), 3u);
  EXPECT_EQ(app.pending().take_all(), (Paths{"/a.md", "/a.md"}));
}

// The emits fail, yet both paths stay queued for the page to collect later.
TEST(HandleRunEvent, AFailedAnnouncementKeepsThePathQueued) {
  FakeApp app;
  app.fail_emits = true;
  handle_run_event(app, {Kind::Opened, {"file:///a.md", "file:///b.md"}});
  EXPECT_EQ(app.pending().take_all(), (Paths{"/a.md", "/b.md"}));
}

// None of these kinds queues or announces anything.
TEST(HandleRunEvent, IgnoresEveryOtherEvent) {
  FakeApp app;
  for (Kind kind :
       {Kind::Ready, Kind::ExitRequested, Kind::Exit, Kind::MenuClicked, Kind::WindowEvent}) {
    // Even an event that carries URLs: only the open-documents event acts on them.
    handle_run_event(app, {kind, {"file:///a.md"}});
  }
  EXPECT_TRUE(app.emitted.empty());
  EXPECT_EQ(app.pending().take_all(), Paths{});
}

} // namespace
} // namespace penwick::testing
