/*
 * Checks the packed page against the build output on disk. The table must hold one entry per
 * regular file, and each entry must unpack to that file's bytes. Lookups must match keys exactly,
 * damaged streams must fail to unpack, and the script digest must have its expected shape.
 * content_type_for must map extensions to types.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "bundle/asset_table.h"
#include "bundle/packed_page.h"
#include "test_support.h"

namespace penwick::testing {
namespace {

namespace fs = std::filesystem;

// The built page that this build packed, named when the build was configured.
const fs::path built_page = PENWICK_DIST_DIR;

std::set<std::string> built_keys() {
  std::set<std::string> keys;
  for (const auto &entry : fs::recursive_directory_iterator(built_page))
    if (entry.is_regular_file()) {
      std::string key = "/";
      // Keys are the path below the built page with a leading "/" and forward slashes: <built
      // page>/assets/a.js becomes "/assets/a.js".
      key += fs::relative(entry.path(), built_page).generic_string();
      keys.insert(std::move(key));
    }
  return keys;
}

TEST(AssetTable, HoldsExactlyTheFilesOfTheBuiltPage) {
  const platform::AssetTable table = packed_page();
  std::set<std::string> keys;
  for (const auto &[key, entry] : table.entries)
    keys.insert(key);
  EXPECT_EQ(keys, built_keys());
  EXPECT_TRUE(keys.contains("/index.html"));
}

TEST(AssetTable, EveryEntryUnpacksToExactlyTheBuiltFile) {
  const platform::AssetTable table = packed_page();
  for (const auto &[key, entry] : table.entries) {
    SCOPED_TRACE(key);
    const auto unpacked = unpack_asset(table, key);
    ASSERT_TRUE(unpacked.has_value());
    // The leading "/" is cut first, since joining an absolute path onto built_page would replace
    // it instead of appending.
    const std::string built = read_bytes((built_page / key.substr(1)).string());
    // Sizes are compared first so that a mismatch reports two numbers instead of printing both
    // files.
    EXPECT_EQ(unpacked->size(), built.size());
    EXPECT_TRUE(*unpacked == built);
  }
}

TEST(AssetTable, LooksUpByTheExactKeyOnly) {
  const platform::AssetTable table = packed_page();
  EXPECT_TRUE(unpack_asset(table, "/index.html").has_value());
  for (const char *key : {"index.html", "/index.html/", "/INDEX.HTML", "//index.html", "/", "",
                          "/assets/", "/missing.js"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(unpack_asset(table, key).has_value());
  }
}

TEST(AssetTable, ADamagedStreamDoesNotUnpack) {
  static const std::uint8_t garbage[] = {0xFF, 0x00, 0x12, 0x34, 0x56};
  platform::AssetTable table;
  table.entries.emplace("/bad.js", platform::AssetEntry{garbage});
  const platform::AssetTable real = packed_page();
  const auto &packed = real.entries.at("/index.html").packed;
  // The first half of a real stream is valid data that stops early, unlike the garbage entry.
  table.entries.emplace("/cut.html", platform::AssetEntry{packed.first(packed.size() / 2)});
  EXPECT_FALSE(unpack_asset(table, "/bad.js").has_value());
  EXPECT_FALSE(unpack_asset(table, "/cut.html").has_value());
}

TEST(AssetTable, CarriesTheDigestOfTheScriptBundle) {
  const platform::AssetTable table = packed_page();
  // "'sha256-" + 44 base64 characters + "'"
  EXPECT_TRUE(table.script_digest.starts_with("'sha256-")) << table.script_digest;
  // 44 base64 characters encode a 32-byte SHA-256 digest with one "=" of padding, hence 8 + 44 + 1
  // = 53 characters and the ending "='".
  EXPECT_EQ(table.script_digest.size(), 8u + 44u + 1u);
  EXPECT_TRUE(table.script_digest.ends_with("='"));
}

TEST(ContentType, FollowsTheExtension) {
  struct Case {
    const char *path, *type;
  } cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-CbOlA_Ee.js", "text/javascript"},
      {"/assets/worker.mjs", "text/javascript"},
      {"/assets/index-BKyig879.css", "text/css"},
      {"/assets/icon-128-DY5PV75a.png", "image/png"},
      {"/assets/PHOTO.JPG", "image/jpeg"},
      {"/a.jpeg", "image/jpeg"},
      {"/a.gif", "image/gif"},
      {"/a.webp", "image/webp"},
      {"/a.svg", "image/svg+xml"},
      {"/a.ico", "image/x-icon"},
      {"/a.json", "application/json"},
      {"/fonts/mono.woff2", "font/woff2"},
      {"/fonts/mono.woff", "font/woff"},
      {"/no-extension", "application/octet-stream"},
      {"/dir.js/file", "application/octet-stream"},
      {"/a.unknown", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  // The cases show that the match ignores case, looks only at the last path component and falls
  // back to application/octet-stream.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(content_type_for(c.path), c.type);
  }
}

} // namespace
} // namespace penwick::testing
