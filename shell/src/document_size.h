#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace penwick {

// The page holds a document several times over (the editor's text, the store's copy, the
// preview), and its web process grows past several gigabytes on a document of a hundred
// megabytes. Larger files are refused before anything is read.
constexpr std::uint64_t max_document_bytes = 32ull * 1024 * 1024;

/** The error text for a file of `bytes` bytes that is too large to open, or nothing. */
std::optional<std::string> document_size_refusal(std::uint64_t bytes);

} // namespace penwick
