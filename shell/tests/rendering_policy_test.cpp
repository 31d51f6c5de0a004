/*
 * Tests choose_rendering against described machines. Each case pairs an environment with the
 * rendering expected and no warning; the case names say what each environment offers. The "never"
 * and "always" overrides beat the machine in both directions. An override value that is not
 * recognised is reported in the warning, and then the machine decides.
 */
#include <gtest/gtest.h>

#include "startup/rendering_policy.h"

namespace penwick {
namespace {

struct Case {
  const char *name;
  RenderingEnvironment environment;
  Rendering expected;
};

class RenderingPolicy : public testing::TestWithParam<Case> {};

TEST_P(RenderingPolicy, ChoosesFromWhatTheMachineOffers) {
  const Case &c = GetParam();
  const RenderingChoice choice = choose_rendering(c.environment);
  EXPECT_EQ(choice.rendering, c.expected) << c.name;
  EXPECT_EQ(choice.warning, "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, RenderingPolicy,
    testing::Values(
        Case{"gpu and compositor", {std::nullopt, true, false, true}, Rendering::Accelerated},
        Case{"no gpu", {std::nullopt, false, false, true}, Rendering::Software},
        Case{"software gl forced", {std::nullopt, true, true, true}, Rendering::Software},
        Case{"no compositor", {std::nullopt, true, false, false}, Rendering::Software},
        Case{"never wins over a gpu", {"never", true, false, true}, Rendering::Software},
        Case{"always wins without a gpu", {"always", false, false, false},
             Rendering::Accelerated}),
    [](const testing::TestParamInfo<Case> &info) {
      // Test names cannot contain spaces, so they become underscores: "no gpu" gives no_gpu.
      std::string name = info.param.name;
      for (char &c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(RenderingPolicy, AnUnknownOverrideIsReportedAndTheMachineDecides) {
  // "on" is not one of the two accepted values; the warning quotes it, and a machine that offers
  // everything still renders accelerated.
  const RenderingChoice choice = choose_rendering({"on", true, false, true});
  EXPECT_EQ(choice.rendering, Rendering::Accelerated);
  EXPECT_EQ(choice.warning,
            "PENWICK_HARDWARE_ACCELERATION must be \"always\" or \"never\", not \"on\"; ignored");
}

} // namespace
} // namespace penwick
