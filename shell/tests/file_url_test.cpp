/*
 * Checks two conversions against tables of inputs and expected results: file_url_to_path, which
 * turns file URLs into local paths, and to_utf8_lossy with is_valid_utf8 over raw bytes. Each case
 * runs under SCOPED_TRACE, so a failure names the input that caused it.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "startup/file_url.h"
#include "files/utf8.h"

namespace penwick {
namespace {

// The table fixes the accepted forms. The scheme's case is ignored, and the host may be empty or
// localhost in any case. A single-slash form is accepted. Percent escapes decode to raw bytes even
// when they are not UTF-8, and a stray percent is kept. Dot segments are resolved, query and
// fragment are dropped, and surrounding whitespace is trimmed. Any other host or scheme, a bare
// path, and the empty string all give nullopt.
TEST(FileUrlToPath, ConvertsByTheFileUrlRules) {
  struct Case {
    const char *url;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/ann/notes.md", "/home/ann/notes.md"},
      {"file://localhost/home/ann/notes.md", "/home/ann/notes.md"},
      {"file://LocalHost/home/ann/notes.md", "/home/ann/notes.md"},
      {"FILE:///home/ann/notes.md", "/home/ann/notes.md"},
      {"file:/home/ann/notes.md", "/home/ann/notes.md"},
      {"file:///home/ann/my%20notes.md", "/home/ann/my notes.md"},
      {"file:///home/ann/Gr%C3%BC%C3%9Fe.md", "/home/ann/Grüße.md"},
      {"file:///home/ann/caf%E9.md", "/home/ann/caf\xE9.md"},
      {"file:///home/ann/100%25.md", "/home/ann/100%.md"},
      {"file:///home/ann/50%.md", "/home/ann/50%.md"},
      {"file:///home/ann/a%2Fb.md", "/home/ann/a/b.md"},
      {"file:///home/ann/./x/../notes.md", "/home/ann/notes.md"},
      {"file:///home/ann/notes.md?query#fragment", "/home/ann/notes.md"},
      {"file:///home/ann/", "/home/ann/"},
      {"file:///", "/"},
      {"  file:///home/ann/notes.md\n", "/home/ann/notes.md"},
      {"file://server/share/notes.md", std::nullopt},
      {"file://example.com/notes.md", std::nullopt},
      {"https://example.com/notes.md", std::nullopt},
      {"mailto:ann@example.com", std::nullopt},
      {"files:///notes.md", std::nullopt},
      {"/home/ann/notes.md", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(file_url_to_path(c.url), c.path);
  }
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain", "plain"},
      {"Grüße — 日本 😀", "Grüße — 日本 😀"},
      {"caf\xE9.md", "caf\uFFFD.md"},
      {"\xFF\xFE", "\uFFFD\uFFFD"},
      {"a\xE2\x82", "a\uFFFD"},               // a truncated sequence is one replacement
      {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"}, // overlong: each byte on its own
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(to_utf8_lossy(c.bytes), c.text);
    // A case expecting no replacement is exactly one whose bytes pass through unchanged, so
    // comparing bytes to text gives the expected validity without a separate column.
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text);
  }
}

} // namespace
} // namespace penwick
