#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "bridge/bridge_message.h"
#include "bridge/content_policy.h"
#include "bridge/json_limits.h"

namespace penwick {
namespace {

using platform::Json;

// Builds depth levels of nested empty arrays; for example, arrays(2) is "[[]]".
std::string arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The exact refusal text; json_depth_error, parse_json and the bridge message refusal are all
// compared against it verbatim.
const std::string too_deep = "the JSON text nests arrays and objects deeper than 256 levels";

TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
  struct Case {
    std::string name;
    std::string text;
    bool refused;
  } cases[] = {
      {"at the limit", arrays(max_json_depth), false},
      {"one past it", arrays(max_json_depth + 1), true},
      {"objects count", std::string(max_json_depth, '{') + std::string(max_json_depth, '}'), false},
      {"objects past it",
       "[" + std::string(max_json_depth, '{') + std::string(max_json_depth, '}') + "]", true},
      {"brackets in a string", "[\"" + std::string(1000, '[') + "\"]", false},
      {"escaped quote keeps the string open", "[\"\\\"" + std::string(1000, '{') + "\"]", false},
      {"escaped backslash ends the string", "[\"\\\\\"" + arrays(max_json_depth) + "]", true},
      {"siblings do not add up", "[" + arrays(200) + "," + arrays(200) + "]", false},
      {"an unterminated string", "[\"" + std::string(1000, '['), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto error = json_depth_error(c.text);
    EXPECT_EQ(error.has_value(), c.refused);
    EXPECT_EQ(error.value_or(""), c.refused ? too_deep : "");
  }
}

TEST(JsonDepth, ParseRefusesDeepTextBeforeParsing) {
  // The depth error comes back for arrays(30000) rather than a parser failure, while text that is
  // merely cut short gets the generic invalid-JSON message.
  auto deep = parse_json("{\"a\": " + arrays(30000) + "}");
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error(), too_deep);
  auto fine = parse_json("{\"a\": " + arrays(100) + "}");
  ASSERT_TRUE(fine.ok());
  EXPECT_TRUE(fine.value().contains("a"));
  auto broken = parse_json("{\"a\": ");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error(), "the text is not valid JSON");
}

// The offset counts UTF-16 code units before the escape within the decoded string; in the third
// case the pair counts 2, \n counts 1 and é counts 1, giving 4. The key is the nearest object key,
// even inside an array. The command is empty when "cmd" comes after args or is absent.
TEST(LoneSurrogate, NamesTheKeyTheCommandTheEscapeAndItsOffset) {
  struct Case {
    std::string text;
    std::string key, cmd, escape;
    std::size_t offset;
  } cases[] = {
      {R"({"cmd":"write_file","args":{"path":"/a","content":"ab\ud800c"}})", "content",
       "write_file", "\\ud800", 2},
      {R"({"cmd":"write_file","args":{"content":"\udc00"}})", "content", "write_file", "\\udc00",
       0},
      // A pair before it counts two units, other escapes and characters one each (é is two bytes).
      {R"({"cmd":"x","args":{"t":"\ud83d\ude00\né\uD83D"}})", "t", "x", "\\uD83D", 4},
      {R"({"cmd":"x","args":{"list":["ok","\ud800"]}})", "list", "x", "\\ud800", 0},
      {R"({"args":{"k":"\ud800"},"cmd":"late"})", "k", "", "\\ud800", 0},
      {R"(["\ud800"])", "", "", "\\ud800", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    auto found = find_lone_surrogate(c.text);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->key, c.key);
    EXPECT_EQ(found->cmd, c.cmd);
    EXPECT_EQ(found->escape, c.escape);
    EXPECT_EQ(found->offset, c.offset);
  }
  EXPECT_FALSE(find_lone_surrogate(R"({"a":"\ud83d\ude00 fine"})").has_value());
}

// Shape errors (not JSON, no string cmd, not an object) all share one message. A lone surrogate in
// args names the key and the command, one in cmd itself has its own wording, and excessive depth
// is prefixed with "the message is refused".
TEST(BridgeMessage, RefusalsOfIllFormedMessages) {
  const std::string not_a_command =
      "the message is not a command: expected {\"cmd\": name, \"args\": {...}}";
  struct Case {
    std::string text;
    std::string refusal;
  } cases[] = {
      {"not json", not_a_command},
      {R"({"args":{}})", not_a_command},
      {R"({"cmd":5})", not_a_command},
      {R"(["read_file"])", not_a_command},
      {R"({"cmd":"write_file","args":{"path":"/a","content":"ab\ud800c"}})",
       "invalid args `content` for command `write_file`: the text holds the lone surrogate \\ud800 "
       "at offset 2 (half of a UTF-16 pair), which is not valid Unicode"},
      {R"({"cmd":"x\ud800"})",
       "the message's `cmd` is refused: the text holds the lone surrogate \\ud800 at offset 1 "
       "(half of a UTF-16 pair), which is not valid Unicode"},
      {R"({"cmd":"store.set","args":{"value":)" + arrays(300) + "}}",
       "the message is refused: " + too_deep},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    auto parsed = parse_bridge_message(c.text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), c.refusal);
  }
}

TEST(BridgeMessage, TakesTheCommandAndItsArguments) {
  auto parsed = parse_bridge_message(R"({"cmd":"read_file","args":{"path":"/a.md"}})");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.value().cmd, "read_file");
  EXPECT_EQ(parsed.value().args, Json({{"path", "/a.md"}}));
  // args defaults to an empty object when the message has no args member.
  auto bare = parse_bridge_message(R"({"cmd":"get_opened_files"})");
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(bare.value().args, Json::object());
}

// The policy must let the page's version check through: its address lives in the page's config.
TEST(ContentPolicy, AllowsThePagesVersionCheckAndNothingFramedOrInline) {
  // Reads ui/src/config.ts relative to PENWICK_SOURCE_DIR and fails if the quoted version-check
  // address no longer appears there, keeping the policy and the page in step.
  std::ifstream config(std::string(PENWICK_SOURCE_DIR) + "/../ui/src/config.ts");
  std::stringstream text;
  text << config.rdbuf();
  EXPECT_NE(text.str().find(std::string("'") + version_check_address + "'"), std::string::npos)
      << "ui/src/config.ts no longer names " << version_check_address;

  // The nonce given must appear in style-src as 'nonce-<value>'. connect-src adds only the
  // version-check address, and neither unsafe-inline nor unsafe-eval may appear anywhere in the
  // policy.
  const std::string policy = content_security_policy("n0nce");
  for (const char *directive :
       {"script-src 'self';", "style-src 'self' 'nonce-n0nce';", "font-src 'self';",
        "frame-src 'none';", "object-src 'none';", "img-src * data: blob: asset:;",
        "connect-src 'self' https://penwick.app/version.json;"})
    EXPECT_NE(policy.find(directive), std::string::npos) << directive;
  EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
}

} // namespace
} // namespace penwick
