#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace penwick {

// Sizes are told in megabytes of 10^6 bytes, as file managers here show them.
constexpr std::uint64_t megabyte = 1000 * 1000;

// What the page can hold: it keeps a document several times over (the editor's text, the
// preview's blocks and their layout), and the app's processes grow to about 55 times the
// document's size once it has been shown (35 MB: 1.9 GB; 64 MB: 3.1 GB; 100 MB: past 4.3 GB).
// Larger files are refused; no file is read further than this, whatever size it reports.
constexpr std::uint64_t max_document_bytes = 40 * megabyte;

/** The error text for a file of `bytes` bytes that is too large to open, or nothing. */
std::optional<std::string> document_size_refusal(std::uint64_t bytes);

/** The error text for a file that went on past the limit while it was read. */
std::string document_past_limit_refusal();

} // namespace penwick
