/*
 * Folds each path's changes into one pending entry and hands them out as watch events once they
 * are due. `record` merges a new change through `combine` and moves the quiet timer. `take_due`
 * drains the entries whose due time has passed and orders them by first change. `next_due` tells
 * the caller when to check again. The pending map is the only state.
 */
#include "services/change_collector.h"

#include <algorithm>

namespace penwick {

using platform::Json;

ChangeKind combine(ChangeKind earlier, ChangeKind later) {
  // When the later change is a removal it always wins, and Other never overrides the earlier kind;
  // for example Remove then Create gives Modify, and Create then Modify stays Create.
  if (later == ChangeKind::Remove) return ChangeKind::Remove;
  if (later == ChangeKind::Other) return earlier;
  if (earlier == ChangeKind::Remove) return ChangeKind::Modify; // replaced under its name
  if (earlier == ChangeKind::Create) return ChangeKind::Create; // new, then written to
  return later == ChangeKind::Create ? ChangeKind::Modify : later;
}

void ChangeCollector::record(const std::string &path, ChangeKind kind, Clock::time_point when) {
  // A first change sets first and last to the same time, while a repeat keeps first so that the
  // due cap still counts from the first change.
  auto [it, fresh] = pending_.try_emplace(path, Pending{kind, when, when});
  if (fresh) return;
  it->second.kind = combine(it->second.kind, kind);
  it->second.last = when;
}

std::vector<Json> ChangeCollector::take_due(Clock::time_point now) {
  std::vector<std::pair<Clock::time_point, Json>> ready;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (now >= due(it->second)) {
      ready.emplace_back(it->second.first, watch_event(it->second.kind, it->first));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // The map walk yields paths in key order, so sorting by first change makes the result
  // oldest-first; stable_sort keeps path order for equal times.
  std::stable_sort(ready.begin(), ready.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<Json> events;
  for (auto &entry : ready)
    events.push_back(std::move(entry.second));
  return events;
}

std::optional<ChangeCollector::Clock::time_point> ChangeCollector::next_due() const {
  std::optional<Clock::time_point> earliest;
  for (const auto &[path, pending] : pending_) {
    auto when = due(pending);
    if (!earliest || when < *earliest) earliest = when;
  }
  return earliest;
}

ChangeCollector::Clock::time_point ChangeCollector::due(const Pending &pending) const {
  // With a delay of 2000 ms, a first change at 0 and a last at 3500 give min(5500, 4000) = 4000,
  // so a path changed every second still reports at 4 s.
  return std::min(pending.last + delay_, pending.first + 2 * delay_);
}

Json watch_event(ChangeKind kind, const std::string &path) {
  Json type;
  switch (kind) {
  case ChangeKind::Create:
    type = {{"create", {{"kind", "file"}}}};
    break;
  case ChangeKind::Modify:
    type = {{"modify", {{"kind", "any"}}}};
    break;
  case ChangeKind::Remove:
    type = {{"remove", {{"kind", "file"}}}};
    break;
  case ChangeKind::Other:
    type = "other";
    break;
  }
  return {{"type", type}, {"paths", Json::array({path})}, {"attrs", Json::object()}};
}

} // namespace penwick
