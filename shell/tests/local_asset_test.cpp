/*
 * Checks read_local_asset's status codes in a scratch directory. A regular file, named directly or
 * through a symlink, is served whole with 200. Anything resolving into /proc or /sys, or larger
 * than max_asset_bytes, gets 403. A directory, a missing file or a device gets 404.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "files/local_asset.h"
#include "test_support.h"

namespace penwick::testing {
namespace {

namespace fs = std::filesystem;

TEST(LocalAsset, ServesARegularFileWholeAndNothingFromTheKernelTreesOrPastTheBound) {
  ScratchDirectory dir;
  // The body holds NUL bytes, so comparing it shows the whole file was read as binary and not cut
  // at the first zero.
  const std::string png = "\x89PNG\r\n\x1a\n" + std::string(1000, '\0');
  write_bytes(dir.path("cat.png"), png);
  fs::create_symlink("/proc/self/pagemap", dir.path("pagemap.png"));
  fs::create_symlink("/sys/kernel", dir.path("kernel"));
  fs::create_symlink(dir.path("cat.png"), dir.path("link.png"));
  fs::create_directory(dir.path("folder.png"));
  write_bytes(dir.path("huge.png"), "");
  // truncate makes a sparse file one byte over the limit without writing any contents.
  ASSERT_EQ(::truncate(dir.path("huge.png").c_str(), static_cast<off_t>(max_asset_bytes + 1)), 0);

  const struct {
    std::string path;
    int status;
  } cases[] = {
      {dir.path("cat.png"), 200},
      {dir.path("link.png"), 200},
      {"/proc/self/pagemap", 403},
      {"/proc/version", 403},
      {"/proc", 403},
      {dir.path("pagemap.png"), 403}, // a link into /proc
      {"/sys/kernel", 403},
      {"/sys/devices/system/cpu/online", 403},
      {dir.path("kernel") + "/..", 403},
      {dir.path("huge.png"), 403},
      {dir.path("folder.png"), 404},
      {dir.path("missing.png"), 404},
      {"/dev/zero", 404},
  };
  for (const auto &c : cases) {
    const LocalAsset asset = read_local_asset(c.path);
    EXPECT_EQ(asset.status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(asset.body, png) << c.path;
    }
  }
}

} // namespace
} // namespace penwick::testing
