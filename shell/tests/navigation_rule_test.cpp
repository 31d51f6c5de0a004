/*
 * Tests navigation_allowed, which decides from the address, the app's origin and whether the page
 * has loaded if a navigation may go ahead. Before the load, only a path under that exact origin,
 * about:blank, about:srcdoc and blobs of that origin pass. Once the page has loaded every
 * navigation is refused, including reloads and fragment changes.
 */
#include <gtest/gtest.h>

#include "bridge/navigation_rule.h"

namespace penwick {
namespace {

constexpr const char *origin = "penwick://app";

TEST(NavigationRule, BeforeThePageHasLoadedOnlyItsOwnDocumentsAreAllowed) {
  struct Case {
    const char *address;
    bool allowed;
  } cases[] = {
      {"penwick://app/index.html", true},
      {"about:blank", true},
      {"about:srcdoc", true},
      {"blob:penwick://app/5f0c2c1e-8f7b-4d34-9d8e-0d5c9e1b2a3f", true},
      {"penwick://application/index.html", false},
      {"penwick://app", false},
      {"blob:https://example.org/5f0c", false},
      {"file:///home/ann/notes.md", false},
      {"https://example.org/", false},
      {"asset://localhost/%2Fetc%2Fpasswd", false},
      {"data:text/html,<p>x</p>", false},
      {"about:blank#x", false},
      {"", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(navigation_allowed(c.address, origin, false), c.allowed) << c.address;
}

TEST(NavigationRule, OnceThePageHasLoadedNothingReplacesOrReloadsIt) {
  for (const char *address : {"penwick://app/index.html", "penwick://app/index.html#x",
                              "penwick://app/other.md", "about:blank", "about:srcdoc",
                              "blob:penwick://app/5f0c", "https://example.org/"})
    EXPECT_FALSE(navigation_allowed(address, origin, true)) << address;
}

} // namespace
} // namespace penwick
