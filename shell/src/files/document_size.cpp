#include "files/document_size.h"

namespace penwick {
namespace {

std::string limit_text() { return std::to_string(max_document_bytes / megabyte) + " MB"; }

} // namespace

std::optional<std::string> document_size_refusal(std::uint64_t bytes) {
  if (bytes <= max_document_bytes)
    return std::nullopt;
  // Rounded up, so that a size just past the limit never reads as the limit itself.
  constexpr std::uint64_t tenth = megabyte / 10;
  const std::uint64_t tenths = bytes / tenth + (bytes % tenth != 0);
  const std::string size = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
  return "File too large to open: " + size + " (the limit is " + limit_text() + ")";
}

std::string document_past_limit_refusal() {
  return "File too large to open: more than " + limit_text() + " (the limit is " + limit_text() +
         ")";
}

} // namespace penwick
