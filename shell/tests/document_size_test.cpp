/*
 * Tests the size limit on opened documents. It covers the refusal texts from document_size_refusal
 * and document_past_limit_refusal, read_file's refusal of files whose reported or actual size
 * passes max_document_bytes, and read_at_most, which reads a descriptor up to a limit whatever
 * size the file claims. Sparse temporary files give exact large sizes without writing their bytes.
 * Files under /proc and /dev give reported sizes of 0, some with content that ends and some with
 * content that never does.
 */
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "files/bounded_read.h"
#include "files/commands.h"
#include "files/document_size.h"

namespace penwick::testing {
namespace {

namespace fs = std::filesystem;

TEST(DocumentSize, AcceptsUpToTheLimitAndNamesBothSizesInMegabytesPastIt) {
  // Zero and exactly the limit are accepted, shown by an empty optional.
  EXPECT_EQ(document_size_refusal(0), std::nullopt);
  EXPECT_EQ(document_size_refusal(max_document_bytes), std::nullopt);
  // Sizes are shown in millions of bytes and rounded up to the next tenth: 100,000,000 bytes shows
  // as 100.0 MB but 100,000,001 shows as 100.1 MB.
  const struct {
    std::uint64_t bytes;
    const char *text;
  } cases[] = {
      // Just past the limit never reads as the limit itself.
      {max_document_bytes + 1, "File too large to open: 40.1 MB (the limit is 40 MB)"},
      {100'000'000, "File too large to open: 100.0 MB (the limit is 40 MB)"},
      {100'000'001, "File too large to open: 100.1 MB (the limit is 40 MB)"},
      {1'234'567'890, "File too large to open: 1234.6 MB (the limit is 40 MB)"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(document_size_refusal(c.bytes), c.text) << c.bytes;
  EXPECT_EQ(document_past_limit_refusal(),
            "File too large to open: more than 40 MB (the limit is 40 MB)");
}

// A sparse file: the size is there without the bytes being written.
std::string sized_file(const std::string &name, std::uint64_t bytes) {
  // The pid in the name keeps concurrent test processes from sharing a file.
  const fs::path path = fs::temp_directory_path() / (name + std::to_string(::getpid()));
  std::FILE *file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  // ftruncate extends the empty file to the wanted size without writing any data.
  EXPECT_EQ(::ftruncate(::fileno(file), static_cast<off_t>(bytes)), 0);
  std::fclose(file);
  return path.string();
}

TEST(DocumentSize, ReadFileRefusesAFileOverTheLimitAndReadsOneAtIt) {
  // The refusal matches the text for this exact size, so the file's reported size is the one that
  // gets named.
  const std::string large = sized_file("penwick-too-large-", max_document_bytes + 4096);
  const auto refused = read_file(large);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), document_size_refusal(max_document_bytes + 4096));
  fs::remove(large);

  // What the old limit (32 MiB) refused as "33.0 MB".
  const std::string saved = sized_file("penwick-past-old-limit-", 33ull * 1024 * 1024);
  // 33 x 1024 x 1024 = 34,603,008 bytes, below the 40 MB limit, so the read succeeds.
  EXPECT_TRUE(read_file(saved).ok());
  fs::remove(saved);

  const std::string at_limit = sized_file("penwick-at-limit-", max_document_bytes);
  const auto read = read_file(at_limit);
  ASSERT_TRUE(read.ok());
  // A file exactly at the limit reads as that many bytes.
  EXPECT_EQ(read.value().size(), max_document_bytes);
  fs::remove(at_limit);
}

// The kernel's pagemap reports a size of 0 and never ends: the read stops at the bound.
TEST(DocumentSize, AFileThatReportsNoSizeAndNeverEndsIsRefusedAtTheLimit) {
  // With no usable size to name, the refusal uses the more-than-limit wording.
  const auto refused = read_file("/proc/self/pagemap");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), document_past_limit_refusal());
}

TEST(DocumentSize, AShortFileThatReportsNoSizeStillReadsWhole) {
  // This file also reports size 0 but is short, so a read that ends before the limit returns all
  // of it, starting with the pid and an open parenthesis.
  const auto read = read_file("/proc/self/stat");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_TRUE(read.value().starts_with(std::to_string(::getpid()) + " ("));
  EXPECT_TRUE(read.value().ends_with("\n"));
}

// past_limit is set once more than limit bytes come back. The reported size is only a hint: a
// claimed 1 GiB for pagemap, or a limit of 3 on a short file, still ends in past_limit.
TEST(BoundedRead, StopsOneBytePastTheLimitWhateverTheFileReports) {
  const struct {
    const char *path;
    std::uint64_t reported;
    std::uint64_t limit;
    bool past_limit;
  } cases[] = {
      {"/proc/self/pagemap", 0, 4096, true},
      {"/proc/self/pagemap", 1u << 30, 4096, true}, // a size that does not hold
      {"/dev/zero", 0, 1, true},
      {"/proc/version", 0, 4096, false},
      {"/proc/version", 0, 3, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
    // O_CLOEXEC keeps the descriptor from passing to any child process.
    FileDescriptor fd(::open(c.path, O_RDONLY | O_CLOEXEC));
    ASSERT_GE(fd.get(), 0);
    const auto read = read_at_most(fd.get(), c.reported, c.limit);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().past_limit, c.past_limit);
    if (!c.past_limit) {
      // Only a read that stayed within the limit is checked for content.
      EXPECT_TRUE(read.value().bytes.starts_with("Linux version"));
    }
  }
}

} // namespace
} // namespace penwick::testing
