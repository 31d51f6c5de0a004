#include "bridge/json_limits.h"

#include <cstring>
#include <vector>

namespace penwick {
namespace {

using platform::Json;

// The position just past the closing quote of the string whose opening quote is at `open`, or
// the end of the text for an unterminated string.
std::size_t skip_string(std::string_view text, std::size_t open) {
  std::size_t from = open + 1;
  while (from < text.size()) {
    const void *hit = std::memchr(text.data() + from, '"', text.size() - from);
    if (!hit)
      return text.size();
    const std::size_t quote = static_cast<const char *>(hit) - text.data();
    // Counts the run of backslashes before the quote without reaching back into the opening quote;
    // an even count, zero included, means the quote is not escaped, so a string ending in two
    // backslashes before its quote ends there.
    std::size_t backslashes = 0;
    while (quote - backslashes > open + 1 && text[quote - backslashes - 1] == '\\')
      ++backslashes;
    if (backslashes % 2 == 0)
      return quote + 1;
    from = quote + 1;
  }
  return text.size();
}

int hex_value(std::string_view hex) {
  int value = 0;
  for (char c : hex) {
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= c - '0';
    else if (c >= 'a' && c <= 'f')
      value |= c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      value |= c - 'A' + 10;
    else
      return -1;
  }
  return value;
}

// The \uXXXX escape at `at`, or -1.
int unicode_escape(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
    return -1;
  return hex_value(text.substr(at + 2, 4));
}

bool is_high(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

struct BadEscape {
  std::size_t at;     // position in the text
  std::size_t offset; // UTF-16 units before it in the string
};

// The first lone surrogate escape of the string body [begin, end), if any.
std::optional<BadEscape> lone_surrogate_in(std::string_view text, std::size_t begin,
                                           std::size_t end) {
  std::size_t offset = 0;
  for (std::size_t i = begin; i < end;) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte != '\\') {
      // Counts UTF-16 units from UTF-8 bytes: continuation bytes add nothing, a lead byte of 0xF0
      // or above (a four-byte character) adds 2 for its pair, and any other byte adds 1; "é" adds
      // 1 and a four-byte emoji adds 2.
      if ((byte & 0xC0) != 0x80)
        offset += byte >= 0xF0 ? 2 : 1;
      ++i;
      continue;
    }
    const int unit = unicode_escape(text, i);
    // Any other escape, such as \n or \", is two characters and one unit.
    if (unit < 0) {
      i += 2;
      ++offset;
      continue;
    }
    if (is_low(unit) || (is_high(unit) && !is_low(unicode_escape(text, i + 6))))
      return BadEscape{i, offset};
    i += is_high(unit) ? 12 : 6;
    offset += is_high(unit) ? 2 : 1;
  }
  return std::nullopt;
}

struct Level {
  bool object;
  bool expect_key;
  std::string key;
};

std::string nearest_key(const std::vector<Level> &levels) {
  for (auto level = levels.rbegin(); level != levels.rend(); ++level)
    if (level->object && !level->key.empty())
      return level->key;
  return "";
}

} // namespace

// Compares only the running count of opening minus closing brackets with max_json_depth, without
// matching their kinds: 256 nested levels pass, and the 257th opening bracket is refused.
std::optional<std::string> json_depth_error(std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
    case '"':
      // Minus one because the loop's ++i then steps just past the closing quote.
      i = skip_string(text, i) - 1;
      break;
    case '[':
    case '{':
      if (++depth > max_json_depth)
        return "the JSON text nests arrays and objects deeper than " +
               std::to_string(max_json_depth) + " levels";
      break;
    case ']':
    case '}':
      --depth;
      break;
    default:
      break;
    }
  }
  return std::nullopt;
}

std::optional<LoneSurrogate> find_lone_surrogate(std::string_view text) {
  // Each open bracket pushes a level that records whether it is an object and whether its next
  // string is a key; a comma inside an object expects a key again.
  std::vector<Level> levels;
  std::string cmd;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '[') {
      levels.push_back({c == '{', c == '{', ""});
    } else if ((c == '}' || c == ']') && !levels.empty()) {
      levels.pop_back();
    } else if (c == ',' && !levels.empty() && levels.back().object) {
      levels.back().expect_key = true;
    } else if (c == '"') {
      const std::size_t end = skip_string(text, i);
      const std::size_t body_end = end > i + 1 ? end - 1 : end;
      // A string in key position is recorded as the level's key and is not scanned for surrogates.
      if (!levels.empty() && levels.back().expect_key) {
        levels.back().key = std::string(text.substr(i + 1, body_end - i - 1));
        levels.back().expect_key = false;
      } else if (auto bad = lone_surrogate_in(text, i + 1, body_end)) {
        return LoneSurrogate{nearest_key(levels), cmd, std::string(text.substr(bad->at, 6)),
                             bad->offset};
      } else if (levels.size() == 1 && levels.back().key == "cmd") {
        cmd = std::string(text.substr(i + 1, body_end - i - 1));
      }
      i = end - 1;
    }
  }
  return std::nullopt;
}

platform::Result<Json> parse_json(std::string_view text) {
  using R = platform::Result<Json>;
  if (auto too_deep = json_depth_error(text))
    return R::failure(*too_deep);
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_discarded())
    return parsed;
  if (auto lone = find_lone_surrogate(text))
    return R::failure(lone_surrogate_text(*lone));
  return R::failure("the text is not valid JSON");
}

std::string lone_surrogate_text(const LoneSurrogate &lone) {
  return "the text holds the lone surrogate " + lone.escape + " at offset " +
         std::to_string(lone.offset) + " (half of a UTF-16 pair), which is not valid Unicode";
}

} // namespace penwick
