#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "commands.h"
#include "document_size.h"

namespace penwick::testing {
namespace {

namespace fs = std::filesystem;

TEST(DocumentSize, AcceptsUpToTheLimitAndNamesBothSizesPastIt) {
  EXPECT_EQ(document_size_refusal(0), std::nullopt);
  EXPECT_EQ(document_size_refusal(max_document_bytes), std::nullopt);
  EXPECT_EQ(document_size_refusal(max_document_bytes + 1),
            "File too large to open: 32.0 MB (the limit is 32 MB)");
  EXPECT_EQ(document_size_refusal(100ull * 1024 * 1024),
            "File too large to open: 100.0 MB (the limit is 32 MB)");
}

// A sparse file: the size is there without the bytes being written.
std::string sized_file(const std::string &name, std::uint64_t bytes) {
  const fs::path path = fs::temp_directory_path() / (name + std::to_string(::getpid()));
  std::FILE *file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  EXPECT_EQ(::ftruncate(::fileno(file), static_cast<off_t>(bytes)), 0);
  std::fclose(file);
  return path.string();
}

TEST(DocumentSize, ReadFileRefusesAFileOverTheLimitAndReadsOneAtIt) {
  const std::string large = sized_file("penwick-too-large-", max_document_bytes + 4096);
  const auto refused = read_file(large);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), document_size_refusal(max_document_bytes + 4096));
  fs::remove(large);

  const std::string at_limit = sized_file("penwick-at-limit-", max_document_bytes);
  const auto read = read_file(at_limit);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().size(), max_document_bytes);
  fs::remove(at_limit);
}

} // namespace
} // namespace penwick::testing
