/*
 * Tests the store file layer and the KeyValueStore built on it; each fixture test runs in a fresh
 * temporary directory that is removed afterwards. save_store_file writes two-space-indented JSON
 * with mode 0600 and creates missing directories, leaving no temporary file even when it fails.
 * load_store_file treats a missing file as empty and readable, and a broken or over-deep one as
 * unreadable. KeyValueStore keeps entries in memory until save, save_if_changed or close, and
 * keeps a corrupt file until an explicit save.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "bridge/json_limits.h"
#include "store/key_value_store.h"
#include "store/store_file.h"

namespace penwick {
namespace {

namespace fs = std::filesystem;
using platform::Json;

class StoreFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so it must be given the string's writable
    // buffer, whose new contents become the directory name.
    std::string pattern = (fs::temp_directory_path() / "penwick-store-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const fs::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Sorted so that comparisons do not depend on the directory iteration order.
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(dir_))
      found.push_back(entry.path().filename());
    std::ranges::sort(found);
    return found;
  }

  fs::path dir_;
};

// An object holding arrays nested so that the whole text is `depth` levels deep.
std::string nested_store(int depth) {
  // The outer object is one level, so depth-1 array pairs inside it make the whole text exactly
  // depth deep; for example, nested_store(3) is {"workspace": [[]]}.
  return "{\"workspace\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST_F(StoreFileTest, SavesTwoSpaceJsonAndLoadsItBack) {
  const auto path = dir_ / "penwick-store.json";
  Json entries = {{"workspace", {{"schemaVersion", 1}, {"tabs", Json::array()}}}};
  ASSERT_TRUE(save_store_file(path, entries).ok());
  EXPECT_EQ(read(path),
            "{\n  \"workspace\": {\n    \"schemaVersion\": 1,\n    \"tabs\": []\n  }\n}");
  auto loaded = load_store_file(path);
  EXPECT_FALSE(loaded.unreadable);
  EXPECT_EQ(loaded.entries, entries);
}

TEST_F(StoreFileTest, SaveLeavesNoTemporaryFileAndCreatesTheDirectory) {
  const auto path = dir_ / "nested" / "penwick-store.json";
  ASSERT_TRUE(save_store_file(path, Json{{"a", "\u00e9\u2014"}}).ok());
  ASSERT_TRUE(save_store_file(path, Json{{"a", 2}}).ok());
  EXPECT_EQ(read(path), "{\n  \"a\": 2\n}");
  std::vector<std::string> inside;
  for (const auto &entry : fs::directory_iterator(path.parent_path()))
    inside.push_back(entry.path().filename());
  EXPECT_EQ(inside, std::vector<std::string>{"penwick-store.json"});
}

TEST_F(StoreFileTest, AFailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
  // A directory in the way makes the rename fail, also for root.
  const auto path = dir_ / "penwick-store.json";
  fs::create_directory(path);
  write(path / "inside", "kept");
  auto status = save_store_file(path, Json{{"a", 1}});
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Is a directory (os error 21)");
  EXPECT_EQ(read(path / "inside"), "kept");
  // Only the directory remains, so any temporary file written beside the target was removed after
  // the rename failed.
  EXPECT_EQ(names(), std::vector<std::string>{"penwick-store.json"});
}

// Every case loads as an empty object. Only the missing file and "{}" count as readable; an empty,
// torn, non-object or non-JSON file is unreadable.
TEST_F(StoreFileTest, LoadOfMissingAndBrokenFiles) {
  struct Case {
    const char *name;
    const char *content; // nullptr: no file
    bool unreadable;
  };
  for (const auto &c :
       {Case{"missing", nullptr, false}, Case{"empty", "", true},
        Case{"torn", "{\"workspace\": {\"tabs\": [", true}, Case{"array", "[1, 2]", true},
        Case{"text", "hello", true}, Case{"empty-object", "{}", false}}) {
    const auto path = dir_ / c.name;
    if (c.content) write(path, c.content);
    auto loaded = load_store_file(path);
    EXPECT_EQ(loaded.entries, Json::object()) << c.name;
    EXPECT_EQ(loaded.unreadable, c.unreadable) << c.name;
  }
}

TEST_F(StoreFileTest, AFileNestedPastTheLimitLoadsAsCorruptAndOneWithinItLoads) {
  const auto path = dir_ / "penwick-store.json";
  write(path, nested_store(max_json_depth));
  auto within = load_store_file(path);
  EXPECT_FALSE(within.unreadable);
  EXPECT_TRUE(within.entries.contains("workspace"));

  write(path, nested_store(max_json_depth + 1));
  auto past = load_store_file(path);
  EXPECT_TRUE(past.unreadable);
  EXPECT_TRUE(past.entries.empty());
}

TEST_F(StoreFileTest, ANewStoreFileIsPrivate) {
  const auto path = dir_ / "penwick-store.json";
  ASSERT_TRUE(save_store_file(path, Json{{"a", 1}}).ok());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, so 0600 means
  // owner read and write only, with no special bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Both a syntax error and an over-deep file load as empty. Even after a set, save_if_changed and
// close leave the corrupt bytes in place; only the explicit save replaces them.
TEST_F(StoreFileTest, ACorruptFileIsKeptUntilThePageSaves) {
  const auto path = dir_ / "penwick-store.json";
  for (const std::string &corrupt : {std::string("{not json"), nested_store(30000)}) {
    SCOPED_TRACE(corrupt.substr(0, 20));
    write(path, corrupt);
    KeyValueStore store(path);
    EXPECT_TRUE(store.entries().empty());
    store.set("workspace", 1);
    ASSERT_TRUE(store.save_if_changed().ok()); // what the exit does
    EXPECT_TRUE(read(path) == corrupt);
    store.close();
    EXPECT_TRUE(read(path) == corrupt);
    ASSERT_TRUE(store.save().ok()); // the page's own save
    EXPECT_EQ(read(path), "{\n  \"workspace\": 1\n}");
  }
}

TEST_F(StoreFileTest, StoreOperations) {
  const auto path = dir_ / "penwick-store.json";
  KeyValueStore store(path);
  EXPECT_EQ(store.get("workspace"), std::nullopt);
  store.set("workspace", Json{{"a", 1}});
  store.set("b", nullptr);
  EXPECT_EQ(store.get("workspace"), Json({{"a", 1}}));
  EXPECT_EQ(store.get("b"), Json(nullptr)); // a null value exists
  // entries() returns an array of [key, value] pairs, ordered here by key rather than by insertion
  // order.
  EXPECT_EQ(store.entries(), Json::parse(R"([["b", null], ["workspace", {"a": 1}]])"));
  // erase reports whether the key existed, so a second erase of the same key returns false.
  EXPECT_TRUE(store.erase("b"));
  EXPECT_FALSE(store.erase("b"));
  EXPECT_FALSE(fs::exists(path)); // nothing is written before a save
  store.close();                  // the exit saves unsaved changes
  EXPECT_EQ(read(path), "{\n  \"workspace\": {\n    \"a\": 1\n  }\n}");
  KeyValueStore again(path);
  EXPECT_EQ(again.get("workspace"), Json({{"a", 1}}));
  again.clear();
  EXPECT_EQ(again.entries(), Json::array());
  ASSERT_TRUE(again.save().ok());
  EXPECT_EQ(read(path), "{}");
}

// store_path joins a relative name under the data directory and allows subdirectories. It refuses
// an empty name, an absolute path, or a .. that climbs out, all with the same message.
TEST(StorePath, StaysInsideTheDataDirectory) {
  const fs::path data = "/data/com.penwick.app";
  EXPECT_EQ(store_path(data, "penwick-store.json").value(), data / "penwick-store.json");
  EXPECT_EQ(store_path(data, "sub/s.json").value(), data / "sub/s.json");
  for (const char *bad : {"", "/etc/passwd", "../x.json", "a/../../x.json"})
    EXPECT_EQ(store_path(data, bad).error(),
              std::string("store path `") + bad + "` must name a file inside the data directory");
}

// XDG_DATA_HOME is used only when it is set and absolute. Otherwise HOME/.local/share is the base,
// and with neither set the result is nullopt. The original values are copied first because setenv
// may invalidate the pointers getenv returned.
TEST(AppDataDir, XdgDataHomeElseHome) {
  const char *old_xdg = std::getenv("XDG_DATA_HOME");
  const char *old_home = std::getenv("HOME");
  std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(app_data_dir("com.penwick.app"), fs::path("/x/data/com.penwick.app"));
  setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored
  EXPECT_EQ(app_data_dir("com.penwick.app"), fs::path("/home/u/.local/share/com.penwick.app"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(app_data_dir("com.penwick.app"), fs::path("/home/u/.local/share/com.penwick.app"));
  unsetenv("HOME");
  EXPECT_EQ(app_data_dir("com.penwick.app"), std::nullopt);
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

} // namespace
} // namespace penwick
