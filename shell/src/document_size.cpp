/*
 * Builds the refusal for an oversized file, with sizes shown in mebibytes labeled MB.
 */
#include "document_size.h"

#include <cstdio>

namespace penwick {

std::optional<std::string> document_size_refusal(std::uint64_t bytes) {
  // Exactly max_document_bytes still passes.
  if (bytes <= max_document_bytes)
    return std::nullopt;
  // Example: 52953088 bytes gives "50.5 MB (the limit is 32 MB)".
  constexpr double mebibyte = 1024.0 * 1024.0;
  char text[96];
  std::snprintf(text, sizeof text, "File too large to open: %.1f MB (the limit is %.0f MB)",
                static_cast<double>(bytes) / mebibyte, static_cast<double>(max_document_bytes) / mebibyte);
  return std::string(text);
}

} // namespace penwick
