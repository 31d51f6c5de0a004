/*
 * Tests atomic_write on real files in a scratch directory. It covers planted names, failing
 * targets, a write cut off by a size limit, saves through links, owners and modes, and permission
 * refusals. It also covers cleanup of killed saves' temporary files and two processes saving at
 * once. Most tests compare a sorted directory listing before and after, so a stray temporary file
 * or a touched neighbour fails them. Children are made with fork and leave with _exit.
 */
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/atomic_write.h"
#include "test_support.h"

namespace penwick::testing {
namespace {

namespace fs = std::filesystem;

// The uid and gid that children drop to and that root-only steps give files to.
constexpr uid_t nobody = 65534;

struct stat status_of(const std::string &path) {
  // lstat reports a link itself rather than its target; on failure the expectation fails and a
  // zeroed stat comes back.
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// Every entry below `root`, as relative paths, sorted: what a write must leave as it found.
std::vector<std::string> listing(const fs::path &root) {
  std::vector<std::string> names;
  for (const auto &entry : fs::recursive_directory_iterator(root))
    names.push_back(entry.path().lexically_relative(root).string());
  // Sorted because directory iteration order is unspecified; subfolder contents are listed too.
  std::ranges::sort(names);
  return names;
}

// Runs `write` in a child process that has given up root (as a user would run the app), and
// hands back its error text ("" for success). Without root it runs in a child all the same.
std::string error_as_unprivileged_user(const std::function<platform::Status()> &write) {
  int channel[2];
  if (::pipe(channel) != 0)
    return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // The group is dropped before the user, since after setuid the process may no longer change
    // its group; exit code 2 marks a failed drop.
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
      ::_exit(2);
    const platform::Status status = write();
    const std::string text = status ? "" : status.error();
    (void)!::write(channel[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  // The parent has closed its write end, so the read loop ends at end of file once the child
  // exits.
  while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that was killed by a signal, or exited with 2, reports "the child failed" instead of
  // its text.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed";
}

class AtomicWrite : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return dir_.path(name); }
  ScratchDirectory dir_;
};

TEST_F(AtomicWrite, APlantedLinkOrFileAtTheOldTemporaryNameIsLeftAlone) {
  const std::string victim = path("victim"), own = path("own.md");
  write_bytes(victim, "must not change");
  // The link points at a file that must not change; the save must neither follow the link nor
  // remove it, and must leave the plain file at own.md.tmp alone too.
  fs::create_symlink(victim, path("notes.md.tmp"));
  write_bytes(path("own.md.tmp"), "the user's own file");

  ASSERT_TRUE(atomic_write(path("notes.md"), "notes").ok());
  ASSERT_TRUE(atomic_write(own, "own").ok());

  EXPECT_EQ(read_bytes(victim), "must not change");
  EXPECT_TRUE(fs::is_symlink(path("notes.md.tmp")));
  EXPECT_EQ(read_bytes(path("own.md.tmp")), "the user's own file");
  EXPECT_EQ(read_bytes(path("notes.md")), "notes");
  EXPECT_EQ(read_bytes(own), "own");
  // The exact listing also shows that neither save left a temporary file of its own.
  EXPECT_EQ(listing(dir_.root()), (std::vector<std::string>{"notes.md", "notes.md.tmp", "own.md",
                                                            "own.md.tmp", "victim"}));
}

TEST_F(AtomicWrite, FailuresLeaveTheTargetAndTheFolderAsTheyWere) {
  fs::create_directory(path("folder"));
  write_bytes(path("folder/inside.md"), "inside");
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
  fs::create_symlink(path("loop-b"), path("loop-a"));
  fs::create_symlink(path("loop-a"), path("loop-b"));
  write_bytes(path("kept.md"), "kept");

  struct Case {
    std::string target;
    std::string error;
  } cases[] = {
      {path("no/such/folder/doc.md"), "No such file or directory (os error 2)"},
      {path("folder"), "Is a directory (os error 21)"},
      {path("folder/"), "Is a directory (os error 21)"},
      {path("pipe"), "Not a regular file: the path names a named pipe"},
      {"/dev/null", "Not a regular file: the path names a character device"},
      {path("loop-a"), "Too many levels of symbolic links (os error 40)"},
      {path("kept.md") + std::string(1, '\0') + "x", "file name contained an unexpected NUL byte"},
      {"", "No such file or directory (os error 2)"},
  };
  const auto before = listing(dir_.root());
  // After each failing case the whole listing must still match; the first case thereby shows that
  // missing parent folders are not created.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.target);
    const platform::Status status = atomic_write(c.target, "new");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), c.error);
    EXPECT_EQ(listing(dir_.root()), before);
  }
  EXPECT_EQ(read_bytes(path("folder/inside.md")), "inside");
  EXPECT_EQ(read_bytes(path("kept.md")), "kept");
}

TEST_F(AtomicWrite, AWriteThatFailsHalfwayRemovesItsTemporaryFile) {
  write_bytes(path("doc.md"), "old text");
  const auto before = listing(dir_.root());
  // A file-size limit makes the write itself fail, as a full disk would.
  auto *previous = std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, passing the 4-byte limit makes the write fail with EFBIG (os error 27)
  // instead of killing the process. The old limit is kept so that both are restored before any
  // assertion can end the test.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const platform::Status status = atomic_write(path("doc.md"), "longer than four bytes");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "File too large (os error 27)");
  EXPECT_EQ(read_bytes(path("doc.md")), "old text");
  EXPECT_EQ(listing(dir_.root()), before);
}

TEST_F(AtomicWrite, ASaveThroughALinkWritesItsFinalTargetAndKeepsTheLink) {
  fs::create_directory(path("elsewhere"));
  struct Case {
    std::string name;
    std::string link;
    std::function<std::string()> make; // makes the link chain, returns the final target
  } cases[] = {
      {"absolute", path("absolute.md"),
       [&] {
         write_bytes(path("a-target.md"), "old");
         fs::create_symlink(path("a-target.md"), path("absolute.md"));
         return path("a-target.md");
       }},
      {"relative into another folder", path("relative.md"),
       [&] {
         write_bytes(path("elsewhere/r-target.md"), "old");
         fs::create_symlink("elsewhere/r-target.md", path("relative.md"));
         return path("elsewhere/r-target.md");
       }},
      {"chain of two", path("chain.md"),
       [&] {
         write_bytes(path("elsewhere/c-target.md"), "old");
         fs::create_symlink("c-target.md", path("elsewhere/c-middle.md"));
         fs::create_symlink(path("elsewhere/c-middle.md"), path("chain.md"));
         return path("elsewhere/c-target.md");
       }},
      {"dangling", path("dangling.md"),
       [&] {
         fs::create_symlink("elsewhere/d-new.md", path("dangling.md"));
         return path("elsewhere/d-new.md");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = c.make();
    const std::string &link = c.link;
    // A dangling link's target does not exist yet, so no mode is set for it.
    if (fs::exists(target)) {
      // A known mode lets the check below tell whether the replaced file kept it.
      ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    }
    const auto before = listing(dir_.root());

    ASSERT_TRUE(atomic_write(link, "through the link").ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_bytes(target), "through the link");
    EXPECT_FALSE(fs::is_symlink(target));
    // The dangling case creates its target, so the kept-mode and unchanged-listing checks do not
    // apply to it.
    if (c.name == "dangling")
      continue;
    EXPECT_EQ(status_of(target).st_mode & 07777, 0640u);
    EXPECT_EQ(listing(dir_.root()), before);
  }
}

TEST_F(AtomicWrite, AReplacedFileKeepsItsOwnerAndGroup) {
  // Root is needed to chown the file to nobody; the save must then keep that owner, that group and
  // mode 0604.
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root may give a file to another owner";
  const std::string doc = path("doc.md");
  write_bytes(doc, "old");
  ASSERT_EQ(::chown(doc.c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(doc.c_str(), 0604), 0);
  ASSERT_TRUE(atomic_write(doc, "new").ok());
  const struct stat info = status_of(doc);
  EXPECT_EQ(info.st_uid, nobody);
  EXPECT_EQ(info.st_gid, nobody);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(read_bytes(doc), "new");
}

TEST_F(AtomicWrite, AFileTheUserMayNotWriteIsRefusedAsTheSystemRefusesAWrite) {
  // The folder is open to everyone, so that only the file's own permission stands in the way.
  ASSERT_EQ(::chmod(dir_.root().c_str(), 0777), 0);
  const std::string doc = path("read-only.md"), own = path("own.md");
  write_bytes(doc, "protected");
  // The child must get the same EACCES (os error 13) a direct write would, and the listing shows
  // no temporary file stays behind.
  ASSERT_EQ(::chmod(doc.c_str(), 0444), 0);
  write_bytes(own, "old");
  // 0666 lets the unprivileged child write this one.
  ASSERT_EQ(::chmod(own.c_str(), 0666), 0);
  const auto before = listing(dir_.root());

  EXPECT_EQ(error_as_unprivileged_user([&] { return atomic_write(doc, "replaced"); }),
            "Permission denied (os error 13)");
  EXPECT_EQ(read_bytes(doc), "protected");
  EXPECT_EQ(listing(dir_.root()), before);
  // A file the user may write is saved by the same user.
  EXPECT_EQ(error_as_unprivileged_user([&] { return atomic_write(own, "new"); }), "");
  EXPECT_EQ(read_bytes(own), "new");
}

TEST_F(AtomicWrite, ANewFileGetsTheRequestedModeLessTheMaskWhenAsked) {
  // umask returns the old mask, which is put back before the checks. With 027 set, the
  // default-mode file must come out 0640. The file that asks for 0600 without the mask must be
  // exactly 0600 whatever the mask is.
  const mode_t mask = ::umask(027);
  ASSERT_TRUE(atomic_write(path("masked.md"), "x").ok());
  ASSERT_TRUE(
      atomic_write(path("private.json"), "x", {.new_file_mode = 0600, .apply_umask = false}).ok());
  ::umask(mask);
  EXPECT_EQ(status_of(path("masked.md")).st_mode & 07777, 0640u);
  EXPECT_EQ(status_of(path("private.json")).st_mode & 07777, 0600u);
}

// Holds an advisory lock on `path` as a save that is still writing does, in a child process
// that stays until it is killed.
pid_t lock_in_child(const std::string &path) {
  int ready[2];
  if (::pipe(ready) != 0)
    return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    // The child opens its own descriptor, takes an exclusive flock, reports 'y' or 'n' and then
    // pauses forever, so the lock lasts until it is killed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const char mark = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &mark, 1);
    for (;;)
      ::pause();
  }
  // Blocking on the one-byte read means the lock is already held when the caller goes on.
  char mark = 'n';
  (void)!::read(ready[0], &mark, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(mark, 'y');
  return child;
}

// SIGKILL ends the child at once, which releases its lock, and waitpid reaps it.
void end_child(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST_F(AtomicWrite, ASaveRemovesWhatKilledSavesOfItsFileLeftAndNothingElse) {
  write_bytes(path("doc.md"), "old");
  write_bytes(path("victim.md"), "must not change");
  // Leftovers follow the pattern "." + file name + "." + 16 lower-case hex digits + ".tmp"; the
  // kept list below tries each way a name can miss it.
  const std::vector<std::string> leftovers = {".doc.md.0123456789abcdef.tmp",
                                              ".doc.md.fedcba9876543210.tmp",
                                              ".doc.md.00000000000000aa.tmp"};
  for (const auto &name : leftovers)
    write_bytes(path(name), "a killed save's text");
  // A save killed while it held its lock: the lock went with it.
  end_child(lock_in_child(path(leftovers[2])));

  std::vector<std::string> kept = {
      ".doc.md.1111111111111111.tmp",  // a save that is still writing
      ".other.md.0123456789abcdef.tmp", // another document's
      ".doc.md.0123456789ABCDEF.tmp",  // not the pattern: upper-case digits
      ".doc.md.0123456789abcde.tmp",   // 15 digits
      ".doc.md.0123456789abcdef0.tmp", // 17 digits
      ".doc.md.0123456789abcdef.tmp~",
      ".doc.md.0123456789abcdef.txt",
      "doc.md.0123456789abcdef.tmp",
      ".doc.md.tmp",
      "doc.md.tmp",
      ".xdoc.md.0123456789abcdef.tmp",
  };
  for (const auto &name : kept)
    write_bytes(path(name), "kept");
  // Locked until after the save below, so this matching name must be treated as live.
  const pid_t writer = lock_in_child(path(kept[0]));
  // A link and a folder under matching names must survive, and the link's target must stay
  // unchanged.
  fs::create_symlink(path("victim.md"), path(".doc.md.2222222222222222.tmp"));
  fs::create_directory(path(".doc.md.3333333333333333.tmp"));
  kept.insert(kept.end(), {".doc.md.2222222222222222.tmp", ".doc.md.3333333333333333.tmp"});
  // Only root can give a leftover to another owner; such a file must be kept.
  if (::geteuid() == 0) {
    write_bytes(path(".doc.md.4444444444444444.tmp"), "another user's");
    ASSERT_EQ(::chown(path(".doc.md.4444444444444444.tmp").c_str(), nobody, nobody), 0);
    kept.push_back(".doc.md.4444444444444444.tmp");
  }

  const platform::Status saved = atomic_write(path("doc.md"), "new");
  end_child(writer);

  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(read_bytes(path("doc.md")), "new");
  EXPECT_EQ(read_bytes(path("victim.md")), "must not change");
  EXPECT_TRUE(fs::is_symlink(path(".doc.md.2222222222222222.tmp")));
  kept.insert(kept.end(), {"doc.md", "victim.md"});
  std::ranges::sort(kept);
  // Equality with kept plus the two documents shows two things. All three leftovers went,
  // including the one whose lock died with its holder. The save also left nothing of its own.
  EXPECT_EQ(listing(dir_.root()), kept);
}

// Two processes saving the same file over and over: neither may take the other's temporary
// file, still being written, for a leftover.
TEST_F(AtomicWrite, SavesSideBySideNeverRemoveEachOthersTemporaryFile) {
  // 150 saves in each process give the two many chances to overlap; every save must succeed, and
  // at the end only doc.md may remain.
  constexpr int saves = 150;
  const std::string doc = path("doc.md");
  const pid_t child = ::fork();
  if (child == 0) {
    for (int i = 0; i < saves; ++i)
      if (!atomic_write(doc, "child " + std::to_string(i)).ok())
        ::_exit(1);
    ::_exit(0);
  }
  int failed = 0;
  for (int i = 0; i < saves; ++i)
    failed += atomic_write(doc, "parent " + std::to_string(i)).ok() ? 0 : 1;
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(listing(dir_.root()), (std::vector<std::string>{"doc.md"}));
}

} // namespace
} // namespace penwick::testing
