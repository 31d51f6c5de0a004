/*
 * Tests authorize against the grant list from main_window_grants, and matches_pattern, the scope
 * matcher those grants use. A parameterized table checks which operation, window and page
 * combinations pass. Other tests check the shape of the grant list, the scopes handed back with a
 * granted call, and that a context without grants refuses. The scope tests cover the https opener
 * pattern, single against double star, and a multi-megabyte address.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/grants.h"
#include "bridge/scope_pattern.h"

namespace penwick {
namespace {

using platform::Json;

// Builds a fresh context on each call, so no test depends on grants left by another; only the
// grants field is set.
platform::Context context_with_grants() {
  platform::Context context;
  context.grants = main_window_grants();
  return context;
}

// One row of the authorization table: the operation name, the calling window's label, whether the
// call comes from the app's own page, and the expected outcome.
struct CallCase {
  const char *operation;
  const char *window;
  bool own_page;
  bool granted;
};

void PrintTo(const CallCase &c, std::ostream *out) {
  *out << c.operation << " from " << c.window << (c.own_page ? "" : " (foreign page)");
}

class GrantsTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(GrantsTest, DecidesTheCall) {
  const auto &c = GetParam();
  auto decision = authorize(context_with_grants(), c.operation, c.window, c.own_page);
  EXPECT_EQ(decision.ok(), c.granted);
  if (!c.granted) {
    // The refusal text is the same whatever the reason: an unknown operation, a wrong window and a
    // foreign page all produce it.
    EXPECT_EQ(decision.error(), std::string("Command ") + c.operation + " not allowed by ACL");
  }
}

// Operations and window labels are matched exactly. An upper-case operation, an empty name and a
// window labelled "Main" are refused. A foreign page is refused even for an operation that main is
// granted.
INSTANTIATE_TEST_SUITE_P(
    Calls, GrantsTest,
    ::testing::Values(
        // what the page uses
        CallCase{"dialog.open", "main", true, true}, CallCase{"dialog.save", "main", true, true},
        CallCase{"dialog.ask", "main", true, true}, CallCase{"store.load", "main", true, true},
        CallCase{"store.get", "main", true, true}, CallCase{"store.set", "main", true, true},
        CallCase{"store.save", "main", true, true}, CallCase{"fs.watch", "main", true, true},
        CallCase{"resources.close", "main", true, true},
        CallCase{"opener.open_url", "main", true, true},
        CallCase{"opener.reveal_item_in_dir", "main", true, true},
        CallCase{"window.title", "main", true, true},
        CallCase{"window.set_title", "main", true, true},
        CallCase{"window.toggle_maximize", "main", true, true},
        CallCase{"window.inner_size", "main", true, true},
        CallCase{"event.listen", "main", true, true},
        CallCase{"event.unlisten", "main", true, true},
        CallCase{"webview.print", "main", true, true},
        CallCase{"dialog.message", "main", true, true},
        // not granted: window changes other than the title
        CallCase{"window.minimize", "main", true, false},
        CallCase{"window.set_size", "main", true, false},
        CallCase{"window.set_position", "main", true, false},
        CallCase{"window.close", "main", true, false},
        CallCase{"shell.execute", "main", true, false}, CallCase{"", "main", true, false},
        CallCase{"DIALOG.OPEN", "main", true, false},
        // another window or another page gets nothing
        CallCase{"dialog.open", "other", true, false}, CallCase{"dialog.open", "Main", true, false},
        CallCase{"dialog.open", "main", false, false},
        CallCase{"store.get", "main", false, false}));

// Each grant must name window main alone and carry no deny scopes. After sorting the operation
// names, finding no adjacent equal pair shows that no operation is granted twice.
TEST(Grants, EveryGrantIsForWindowMainAndNamedOnce) {
  auto grants = main_window_grants();
  std::vector<std::string> names;
  for (const auto &grant : grants) {
    EXPECT_EQ(grant.windows, std::vector<std::string>{"main"}) << grant.operation;
    EXPECT_TRUE(grant.scope_deny.empty()) << grant.operation;
    names.push_back(grant.operation);
  }
  std::ranges::sort(names);
  EXPECT_EQ(std::ranges::adjacent_find(names), names.end());
}

TEST(Grants, ScopesGoWithTheCall) {
  auto context = context_with_grants();
  auto open_url = authorize(context, "opener.open_url", "main", true);
  ASSERT_TRUE(open_url.ok());
  // The opener's scope lets only https addresses through, and fs.watch is scoped to every path. A
  // grant without a scope, like set_title, still succeeds and returns an empty list.
  EXPECT_EQ(open_url.value(), (std::vector<Json>{Json{{"allow", "https://**"}}}));
  auto watch = authorize(context, "fs.watch", "main", true);
  ASSERT_TRUE(watch.ok());
  EXPECT_EQ(watch.value(), (std::vector<Json>{Json{{"allow", "**"}}}));
  auto title = authorize(context, "window.set_title", "main", true);
  ASSERT_TRUE(title.ok());
  EXPECT_TRUE(title.value().empty());
}

// A default Context holds no grants, so even an operation main is normally granted is refused.
TEST(Grants, AContextWithoutGrantsRefusesEverything) {
  platform::Context empty;
  auto decision = authorize(empty, "dialog.open", "main", true);
  ASSERT_FALSE(decision.ok());
  EXPECT_EQ(decision.error(), "Command dialog.open not allowed by ACL");
}

struct ScopeCase {
  const char *address;
  bool opens;
};

void PrintTo(const ScopeCase &c, std::ostream *out) { *out << '"' << c.address << '"'; }

class OpenerScopeTest : public ::testing::TestWithParam<ScopeCase> {};

// The address is compared as the page passes it: the scheme is matched as written, so an
// upper-case "HTTPS://" is refused like any other scheme that is not spelled "https".
TEST_P(OpenerScopeTest, OnlyHttpsAddressesOpen) {
  EXPECT_EQ(matches_pattern("https://**", GetParam().address), GetParam().opens)
      << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenerScopeTest,
    ::testing::Values(
        ScopeCase{"https://example.com", true}, ScopeCase{"https://example.com/a/b?c=d#e", true},
        ScopeCase{"https://", true}, ScopeCase{"http://example.com", false},
        ScopeCase{"mailto:someone@example.com", false}, ScopeCase{"tel:+441234567", false},
        ScopeCase{"file:///etc/passwd", false}, ScopeCase{"HTTPS://example.com", false},
        ScopeCase{"Https://example.com", false}, ScopeCase{" https://example.com", false},
        ScopeCase{"javascript:alert(1)//https://", false}, ScopeCase{"https:/example.com", false},
        ScopeCase{"", false}));

// A single star matches within one path segment and a double star matches across slashes. A
// pattern without stars must equal the whole value, so "main" does not match "main2".
TEST(ScopePattern, SingleStarStopsAtSlash) {
  EXPECT_TRUE(matches_pattern("/home/*", "/home/a"));
  EXPECT_FALSE(matches_pattern("/home/*", "/home/a/b"));
  EXPECT_TRUE(matches_pattern("/home/**", "/home/a/b"));
  EXPECT_TRUE(matches_pattern("**", "/any/path"));
  EXPECT_TRUE(matches_pattern("main", "main"));
  EXPECT_FALSE(matches_pattern("main", "main2"));
}

TEST(ScopePattern, ALongAddressDoesNotExhaustTheStack) {
  // 4 << 20 puts about four million 'a' characters after the prefix. The matcher must accept it
  // for ** and reject it for **b, since no b ends it, without exhausting the stack on that length.
  std::string address = "https://example.com/" + std::string(4 << 20, 'a');
  EXPECT_TRUE(matches_pattern("https://**", address));
  EXPECT_FALSE(matches_pattern("https://**b", address));
}

} // namespace
} // namespace penwick
