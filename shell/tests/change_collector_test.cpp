/*
 * Tests ChangeCollector, which gathers file-change records per path and hands them back as watch
 * events once a path has been quiet for the delay, or at twice the delay for a path that keeps
 * changing. Each test records changes at chosen times on a fixed clock and then asks take_due what
 * is due at a later time, so timing is checked without sleeping. next_due tells when the earliest
 * pending path comes due.
 */
#include <gtest/gtest.h>

#include "services/change_collector.h"

namespace penwick {
namespace {

using namespace std::chrono_literals;
using platform::Json;
using Clock = ChangeCollector::Clock;

// Only the type field depends on the kind, so any path will do; this gives the expected type for a
// kind to compare reports against.
Json type_of(ChangeKind kind) { return watch_event(kind, "/p")["type"]; }

TEST(ChangeCollector, SeveralChangesWithinTheDelayMakeOneReport) {
  ChangeCollector collector(2000ms);
  // A fixed start time; every time in these tests is an offset from it.
  const auto t0 = Clock::time_point{} + 1h;
  collector.record("/doc.md", ChangeKind::Modify, t0);
  collector.record("/doc.md", ChangeKind::Modify, t0 + 500ms);
  collector.record("/doc.md", ChangeKind::Modify, t0 + 1500ms);
  EXPECT_TRUE(collector.take_due(t0 + 2000ms).empty()); // quiet for 500 ms only
  // The due time is the last change plus the delay: 1500 + 2000 = 3500 ms.
  EXPECT_EQ(collector.next_due(), t0 + 3500ms);
  auto events = collector.take_due(t0 + 3500ms);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], Json::parse(R"({"type": {"modify": {"kind": "any"}},
                                        "paths": ["/doc.md"], "attrs": {}})"));
  // Taking a report removes it, so nothing is pending and there is no due time.
  EXPECT_TRUE(collector.empty());
  EXPECT_EQ(collector.next_due(), std::nullopt);
}

TEST(ChangeCollector, APathThatKeepsChangingIsReportedAtTwiceTheDelay) {
  ChangeCollector collector(2000ms);
  const auto t0 = Clock::time_point{} + 1h;
  // Changes come every 1000 ms from 0 to 6000 ms, never 2000 ms apart, so quiet alone would never
  // make the path due.
  for (auto at = 0ms; at <= 6000ms; at += 1000ms) {
    collector.record("/log.md", ChangeKind::Modify, t0 + at);
    if (at == 3000ms) {
      // At 3000 ms the latest change is brand new and the first is only 3000 ms old, so nothing is
      // due yet.
      EXPECT_EQ(collector.take_due(t0 + at).size(), 0u);
      EXPECT_EQ(collector.take_due(t0 + 4000ms).size(), 1u); // 2 x 2000 ms after the first
    }
  }
  // After the report at 4000 ms, the changes at 4000, 5000 and 6000 ms stay pending, and the last
  // one plus the delay gives 8000 ms.
  EXPECT_EQ(collector.next_due(), t0 + 8000ms); // quiet from 6000 ms on
}

// Different paths are not merged: each gets its own event, ordered by when it changed (b at t0
// before a at t0 + 10 ms), not by name.
TEST(ChangeCollector, PathsAreReportedApartInTheOrderTheyChanged) {
  ChangeCollector collector(100ms);
  const auto t0 = Clock::time_point{} + 1h;
  collector.record("/b", ChangeKind::Modify, t0);
  collector.record("/a", ChangeKind::Remove, t0 + 10ms);
  auto events = collector.take_due(t0 + 200ms);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["paths"], Json::array({"/b"}));
  EXPECT_EQ(events[1]["paths"], Json::array({"/a"}));
  // The second event keeps its own kind, Remove, rather than taking the first event's Modify.
  EXPECT_EQ(events[1]["type"], type_of(ChangeKind::Remove));
}

TEST(ChangeCollector, CombinesTheChangesOfOnePath) {
  using K = ChangeKind;
  struct Case {
    std::vector<K> changes;
    K reported;
  };
  // Each case lists the kinds recorded for one path at the same instant and the single kind
  // reported: Remove then Create reports Modify, Create then Modify stays Create, and Other gives
  // way to any other kind.
  for (const auto &c :
       {Case{{K::Remove, K::Create}, K::Modify}, // atomic replace
        Case{{K::Modify, K::Remove}, K::Remove}, Case{{K::Remove, K::Create, K::Modify}, K::Modify},
        Case{{K::Create, K::Modify}, K::Create}, Case{{K::Create, K::Remove}, K::Remove},
        Case{{K::Modify, K::Create}, K::Modify}, Case{{K::Other, K::Modify}, K::Modify},
        Case{{K::Modify, K::Other}, K::Modify}, Case{{K::Remove, K::Other}, K::Remove},
        Case{{K::Other}, K::Other}}) {
    ChangeCollector collector(10ms);
    const auto t0 = Clock::time_point{} + 1h;
    for (auto kind : c.changes)
      collector.record("/p", kind, t0);
    // All changes are at t0 and the delay is 10 ms, so t0 + 10 ms is exactly the due time; a path
    // counts as due at that instant, not only after it.
    auto events = collector.take_due(t0 + 10ms);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], type_of(c.reported));
  }
}

TEST(ChangeCollector, EventTypes) {
  // Create and Remove report kind file, while Modify reports kind any and Other is a bare string.
  EXPECT_EQ(type_of(ChangeKind::Create), Json::parse(R"({"create": {"kind": "file"}})"));
  EXPECT_EQ(type_of(ChangeKind::Remove), Json::parse(R"({"remove": {"kind": "file"}})"));
  EXPECT_EQ(type_of(ChangeKind::Other), Json("other"));
}

} // namespace
} // namespace penwick
