/*
 * Tests send_command on the commands read_file, write_file, rename_file and get_opened_files
 * through a fixture that owns a scratch directory and a ManagedValues store passed to each
 * command. An outcome says whether the name was handled and carries answers that either resolve
 * with a JSON value or reject with an error text. The helpers check both cases and print the
 * answer count or the value when a check fails. Expected errors follow the OS message form with
 * the errno number. Several tests also inspect the disk afterwards to show that a refused or
 * failed command left no stray files and changed nothing.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/commands.h"
#include "test_support.h"

namespace penwick::testing {
namespace {

namespace fs = std::filesystem;

// Texts for ENOENT and EISDIR, defined once because several tests expect them.
const std::string no_such_file = "No such file or directory (os error 2)";
const std::string is_a_directory = "Is a directory (os error 21)";
const std::string nul_byte = "file name contained an unexpected NUL byte";

// Puts a NUL and a trailing character into the path; commands must refuse such a path rather than
// act on the part before the NUL.
std::string with_nul(const std::string &path) { return path + std::string(1, '\0') + "x"; }

mode_t mode_of(const std::string &path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Keeps only the permission, setuid, setgid and sticky bits and drops the file-type bits, so the
  // result can be compared directly with a chmod mode.
  return info.st_mode & 07777;
}

class Commands : public ::testing::Test {
protected:
  CommandOutcome send(const std::string &command, const Json &args) {
    return send_command(command, args, state_);
  }
  void expect_rejected(const CommandOutcome &outcome, const std::string &text) {
    EXPECT_TRUE(outcome.handled);
    // ASSERT returns from this helper before value() is read when there is no rejection; the
    // message reports how many answers came back.
    ASSERT_TRUE(outcome.rejected()) << "answers: " << outcome.answers.size();
    EXPECT_EQ(outcome.value(), Json(text));
  }
  void expect_resolved(const CommandOutcome &outcome, const Json &value) {
    EXPECT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.resolved())
        << (outcome.answers.empty() ? "no answer" : outcome.value().dump());
    EXPECT_EQ(outcome.value(), value);
  }

  ScratchDirectory dir_;
  platform::ManagedValues state_;
};

// Names must match exactly, including case. Anything unknown, including the empty name and the
// near miss get_opened_file, is reported as unhandled with no answer.
TEST_F(Commands, UnknownNamesAreLeftToTheShellUnanswered) {
  for (const char *name :
       {"Read_file", "read_file_", "READ_FILE", "write", "", "get_opened_file"}) {
    SCOPED_TRACE(name);
    const CommandOutcome outcome = send(name, Json::object({{"path", "/tmp/x"}}));
    EXPECT_FALSE(outcome.handled);
    EXPECT_TRUE(outcome.answers.empty());
  }
}

// Each refusal names the first faulty argument and the reason. For rename_file with no keys at
// all, oldPath is reported before newPath.
TEST_F(Commands, MissingOrIllTypedArgumentsAreRefusedBeforeAnyWork) {
  const std::string target = dir_.path("target.md");
  struct Case {
    std::string command;
    Json args;
    std::string refusal;
  } cases[] = {
      {"read_file", Json::object(),
       "invalid args `path` for command `read_file`: command read_file missing required key path"},
      {"read_file",
       {{"path", 42}},
       "invalid args `path` for command `read_file`: invalid type: integer `42`, expected a "
       "string"},
      {"read_file",
       {{"path", nullptr}},
       "invalid args `path` for command `read_file`: invalid type: null, expected a string"},
      {"read_file",
       {{"path", Json::array({"a"})}},
       "invalid args `path` for command `read_file`: invalid type: sequence, expected a string"},
      {"write_file",
       {{"path", target}},
       "invalid args `content` for command `write_file`: command write_file missing required key "
       "content"},
      {"write_file",
       {{"content", "text"}},
       "invalid args `path` for command `write_file`: command write_file missing required key "
       "path"},
      {"write_file",
       {{"path", target}, {"content", true}},
       "invalid args `content` for command `write_file`: invalid type: boolean `true`, expected a "
       "string"},
      {"rename_file", Json::object(),
       "invalid args `oldPath` for command `rename_file`: command rename_file missing required key "
       "oldPath"},
      {"rename_file",
       {{"oldPath", target}},
       "invalid args `newPath` for command `rename_file`: command rename_file missing required key "
       "newPath"},
      {"rename_file",
       {{"oldPath", target}, {"newPath", 1.5}},
       "invalid args `newPath` for command `rename_file`: invalid type: floating point `1.5`, "
       "expected a string"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command + " " + c.args.dump());
    expect_rejected(send(c.command, c.args), c.refusal);
  }
  // target.md would exist if any refused write had still gone through.
  EXPECT_TRUE(fs::is_empty(dir_.root())) << "a refused command touched the disk";
}

TEST_F(Commands, ReadFileResultsAndErrors) {
  // CRLF line ends and mixed non-ASCII text, so any newline or encoding rewrite would show in the
  // result.
  const std::string text = "# Notes\r\n\xEF\xBB\xBFGrüße — 日本語 😀\n";
  write_bytes(dir_.path("text.md"), text);
  write_bytes(dir_.path("empty.md"), "");
  // Bytes that are not valid UTF-8; the read must fail rather than return text in some other
  // encoding.
  write_bytes(dir_.path("latin1.md"), "caf\xE9");
  write_bytes(dir_.path("truncated.md"), "ok \xE2\x82");
  fs::create_directory(dir_.path("folder"));
  // A named pipe without a writer: an open that waited for one would never return.
  ASSERT_EQ(::mkfifo(dir_.path("pipe").c_str(), 0644), 0);

  // Non-regular files are refused with their file type named; /dev/zero would otherwise never
  // reach an end.
  struct Case {
    std::string path;
    bool resolved;
    std::string expected;
  } cases[] = {
      {dir_.path("pipe"), false, "Not a regular file: the path names a named pipe"},
      {"/dev/zero", false, "Not a regular file: the path names a character device"},
      {dir_.path("text.md"), true, text},
      {dir_.path("empty.md"), true, ""},
      {dir_.path("missing.md"), false, no_such_file},
      {dir_.path("folder"), false, is_a_directory},
      {dir_.path("latin1.md"), false, "stream did not contain valid UTF-8"},
      {dir_.path("truncated.md"), false, "stream did not contain valid UTF-8"},
      {with_nul(dir_.path("text.md")), false, nul_byte},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    const CommandOutcome outcome = send("read_file", {{"path", c.path}});
    if (c.resolved)
      expect_resolved(outcome, c.expected);
    else
      expect_rejected(outcome, c.expected);
  }
}

TEST_F(Commands, ReadFileReadsFilesWhoseSizeTheSystemDoesNotReport) {
  // Files under /proc report a size of 0 even though they hold text, so the read cannot rely on
  // the reported size; Name: is a line in this file.
  const CommandOutcome outcome = send("read_file", {{"path", "/proc/self/status"}});
  ASSERT_TRUE(outcome.resolved());
  EXPECT_NE(outcome.value().get<std::string>().find("Name:"), std::string::npos);
}

TEST_F(Commands, ReadFileReturnsALargeFileWhole) {
  std::string text;
  // Builds about 3 MB of numbered lines to show that the whole file comes back in one answer.
  for (int i = 0; text.size() < 3'000'000; ++i)
    text += "line " + std::to_string(i) + " ünïcode\n";
  write_bytes(dir_.path("large.md"), text);
  expect_resolved(send("read_file", {{"path", dir_.path("large.md")}}), text);
}

// Unknown keys are ignored: encoding does not change how a.md is read, and append still leaves
// b.md holding only the new content.
TEST_F(Commands, ExtraKeysChangeNothing) {
  write_bytes(dir_.path("a.md"), "alpha");
  expect_resolved(
      send("read_file", {{"path", dir_.path("a.md")}, {"encoding", "latin1"}, {"x", 1}}), "alpha");
  expect_resolved(
      send("write_file", {{"path", dir_.path("b.md")}, {"content", "beta"}, {"append", true}}),
      nullptr);
  EXPECT_EQ(read_bytes(dir_.path("b.md")), "beta");
}

TEST_F(Commands, WriteFileCreatesAndReplacesWithoutLeavingATemporaryFile) {
  const std::string path = dir_.path("doc.md");
  // The empty string sits in the middle to show that a write can shrink a file to nothing and a
  // later write can fill it again.
  for (const std::string content : {"first — ✓", "", "second\r\nwith CRLF"}) {
    SCOPED_TRACE(content);
    expect_resolved(send("write_file", {{"path", path}, {"content", content}}), nullptr);
    EXPECT_EQ(read_bytes(path), content);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
  }
}

// A user file already at path.tmp must survive, so the write cannot use that name for its
// temporary file.
TEST_F(Commands, WriteFileLeavesAFileNamedLikeTheOldTemporaryFileAlone) {
  const std::string path = dir_.path("doc.md");
  write_bytes(path + ".tmp", "the user's own file");
  expect_resolved(send("write_file", {{"path", path}, {"content", "new"}}), nullptr);
  EXPECT_EQ(read_bytes(path), "new");
  EXPECT_EQ(read_bytes(path + ".tmp"), "the user's own file");
}

TEST_F(Commands, WriteFileKeepsThePermissionsOfTheReplacedFile) {
  // Each mode differs from the new-file default of 0644, which shows that the mode comes from the
  // file being replaced.
  for (mode_t mode : {0600, 0640, 0755}) {
    SCOPED_TRACE(mode);
    const std::string path = dir_.path("mode-" + std::to_string(mode) + ".md");
    write_bytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    expect_resolved(send("write_file", {{"path", path}, {"content", "new"}}), nullptr);
    EXPECT_EQ(mode_of(path), mode);
    EXPECT_EQ(read_bytes(path), "new");
  }
}

TEST_F(Commands, WriteFileGivesANewFileTheDefaultPermissions) {
  // With umask 022 a new file gets 0666 & ~022 = 0644. The old mask is restored straight after the
  // command so later tests see the process's usual mask.
  const mode_t mask = ::umask(022);
  const std::string path = dir_.path("new.md");
  expect_resolved(send("write_file", {{"path", path}, {"content", "x"}}), nullptr);
  ::umask(mask);
  EXPECT_EQ(mode_of(path), 0644u);
}

// The link stays a link and the target gets the content, so the write follows the link instead of
// replacing it with a regular file.
TEST_F(Commands, WriteFileWritesThroughASymbolicLink) {
  const std::string target = dir_.path("target.md"), link = dir_.path("link.md");
  write_bytes(target, "old");
  fs::create_symlink(target, link);
  expect_resolved(send("write_file", {{"path", link}, {"content", "written"}}), nullptr);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_bytes(target), "written");
}

// The cases cover a missing parent directory, a NUL in the name, and a directory as the target
// with and without a trailing slash.
TEST_F(Commands, WriteFileFailuresLeaveTheTargetUntouchedAndNoTemporaryFile) {
  const std::string folder = dir_.path("folder");
  fs::create_directory(folder);
  write_bytes(folder + "/inside.md", "inside");
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {dir_.path("no/such/dir/doc.md"), no_such_file},
      {with_nul(dir_.path("doc.md")), nul_byte},
      {folder, is_a_directory},
      {folder + "/", is_a_directory},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    expect_rejected(send("write_file", {{"path", c.path}, {"content", "x"}}), c.error);
  }
  EXPECT_EQ(read_bytes(folder + "/inside.md"), "inside");
  // Walking the whole scratch tree shows that no temporary file was left, either in the root or
  // inside folder.
  std::vector<std::string> names;
  for (const auto &entry : fs::recursive_directory_iterator(dir_.root()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "inside.md"}));
}

TEST_F(Commands, RenameFileResultsAndErrors) {
  const std::string old_path = dir_.path("old.md"), new_path = dir_.path("new.md");
  write_bytes(old_path, "moved");
  expect_resolved(send("rename_file", {{"oldPath", old_path}, {"newPath", new_path}}), nullptr);
  EXPECT_FALSE(fs::exists(old_path));
  EXPECT_EQ(read_bytes(new_path), "moved");

  // old.md is gone after the first rename, so renaming it again fails with ENOENT.
  expect_rejected(send("rename_file", {{"oldPath", old_path}, {"newPath", dir_.path("x.md")}}),
                  no_such_file);
  // A NUL in either path is refused, and new.md stays where it is.
  expect_rejected(send("rename_file", {{"oldPath", with_nul(new_path)}, {"newPath", old_path}}),
                  nul_byte);
  expect_rejected(send("rename_file", {{"oldPath", new_path}, {"newPath", with_nul(old_path)}}),
                  nul_byte);
  EXPECT_EQ(read_bytes(new_path), "moved");
}

// A regular file, a directory and a dangling symlink at newPath each make the rename fail with
// EEXIST. The dangling link shows that the link itself counts, not whether its target exists.
TEST_F(Commands, RenameFileNeverReplacesWhatStandsAtTheNewPath) {
  const std::string old_path = dir_.path("old.md"), taken = dir_.path("taken.md");
  const std::string folder = dir_.path("folder"), link = dir_.path("link.md");
  write_bytes(old_path, "renamed");
  write_bytes(taken, "kept");
  fs::create_directory(folder);
  fs::create_symlink(dir_.path("nowhere.md"), link);
  for (const std::string &occupied : {taken, folder, link}) {
    SCOPED_TRACE(occupied);
    expect_rejected(send("rename_file", {{"oldPath", old_path}, {"newPath", occupied}}),
                    "File exists (os error 17)");
  }
  EXPECT_EQ(read_bytes(old_path), "renamed");
  EXPECT_EQ(read_bytes(taken), "kept");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_symlink(link));
}

// The queue keeps duplicates and order, each call drains it, an empty queue answers an empty
// array, and arguments are ignored.
TEST_F(Commands, GetOpenedFilesEmptiesTheQueueInOrder) {
  auto pending = std::make_shared<PendingFiles>();
  // The test keeps the shared pointer so it can push paths after handing the queue to the managed
  // values the commands see.
  state_.manage(pending);
  pending->push("/a.md");
  pending->push("/b.md");
  pending->push("/a.md");
  expect_resolved(send("get_opened_files", Json::object()),
                  Json::array({"/a.md", "/b.md", "/a.md"}));
  expect_resolved(send("get_opened_files", Json::object()), Json::array());
  pending->push("/c.md");
  expect_resolved(send("get_opened_files", {{"ignored", 1}}), Json::array({"/c.md"}));
}

} // namespace
} // namespace penwick::testing
