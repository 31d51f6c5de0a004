/*
 * Checks the argument readers that service operations apply to a ServiceCall: string, integer,
 * string-list and options fields, the error text each gives for a missing key or a wrong type, and
 * the scope check that matches a path or URL against allow and deny patterns. Every call is built
 * by call_with as if fs.watch were called from window main, so every error text names that
 * command.
 */
#include <gtest/gtest.h>

#include "bridge/service_args.h"

namespace penwick {
namespace {

using platform::Json;

// The command name is fixed and no responder is attached, since these tests only read the call;
// scope defaults to empty, which within_scope treats as allowing nothing.
platform::ServiceCall call_with(Json args, std::vector<Json> scope = {}) {
  return platform::ServiceCall{"fs.watch", std::move(args), "main", std::move(scope), nullptr};
}

TEST(ServiceArgs, FieldsAndTheirRefusals) {
  auto call = call_with({{"path", "/a"},
                         {"rid", 3},
                         {"whole", 4.0},
                         {"half", 4.5},
                         {"paths", {"/a", "/b"}},
                         {"mixed", {"/a", 1}}});
  EXPECT_EQ(string_field(call, "path").value(), "/a");
  EXPECT_EQ(integer_field(call, "rid").value(), 3);
  // A float with no fractional part, 4.0, reads as the integer 4, while 4.5 below is refused.
  EXPECT_EQ(integer_field(call, "whole").value(), 4);
  EXPECT_EQ(strings_field(call, "paths").value(), (std::vector<std::string>{"/a", "/b"}));
  // A single string is accepted where a list is asked for and comes back as a one-element list.
  EXPECT_EQ(strings_field(call, "path").value(), std::vector<std::string>{"/a"});
  EXPECT_EQ(
      string_field(call, "nope").error(),
      "invalid args `nope` for command `fs.watch`: command fs.watch missing required key nope");
  EXPECT_EQ(string_field(call, "rid").error(),
            "invalid args `rid` for command `fs.watch`: invalid type: integer `3`, expected a string");
  EXPECT_EQ(integer_field(call, "half").error(),
            "invalid args `half` for command `fs.watch`: invalid type: floating point `4.5`, expected "
            "an integer");
  EXPECT_EQ(strings_field(call, "mixed").error(),
            "invalid args `mixed` for command `fs.watch`: invalid type: integer `1`, expected a "
            "string");
  EXPECT_EQ(strings_field(call, "rid").error(),
            "invalid args `rid` for command `fs.watch`: invalid type: integer `3`, expected a "
            "list of strings");
  // An absent options key yields an empty object rather than an error.
  EXPECT_EQ(options_field(call, "options"), Json::object());
  // Arguments that are an array rather than an object are refused too, not only missing keys.
  EXPECT_FALSE(string_field(call_with(Json::array()), "path").ok());
}

TEST(ServiceArgs, ScopeAllowsAndDenies) {
  auto open_url = call_with({}, {Json{{"allow", "https://**"}}});
  EXPECT_TRUE(within_scope(open_url, "https://example.com"));
  EXPECT_FALSE(within_scope(open_url, "http://example.com"));
  EXPECT_FALSE(within_scope(call_with({}), "https://example.com")); // no scope: nothing allowed
  auto with_deny = call_with({}, {Json{{"allow", "**"}}, Json{{"deny", "/secret/**"}}});
  EXPECT_TRUE(within_scope(with_deny, "/home/a.md"));
  EXPECT_FALSE(within_scope(with_deny, "/secret/a.md"));
}

} // namespace
} // namespace penwick
