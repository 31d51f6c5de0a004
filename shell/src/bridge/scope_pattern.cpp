#include "bridge/scope_pattern.h"

namespace penwick {

namespace {

// Recurses only at wildcards, so the depth is bounded by the pattern, not by the text (an
// address can be megabytes long).
bool match_from(std::string_view pattern, std::string_view text) {
  while (!pattern.empty() && pattern.front() != '*') {
    if (text.empty() || text.front() != pattern.front()) return false;
    pattern.remove_prefix(1);
    text.remove_prefix(1);
  }
  if (pattern.empty()) return text.empty();
  const bool crosses_slash = pattern.starts_with("**");
  const auto rest = pattern.substr(crosses_slash ? 2 : 1);
  for (std::size_t skip = 0; skip <= text.size(); ++skip) {
    if (match_from(rest, text.substr(skip))) return true;
    if (!crosses_slash && skip < text.size() && text[skip] == '/') return false;
  }
  return false;
}

} // namespace

bool matches_pattern(std::string_view pattern, std::string_view text) {
  return match_from(pattern, text);
}

} // namespace penwick
