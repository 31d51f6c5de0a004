/*
 * Unpacks single files of the packed page and names their content types. unpack_asset looks up an
 * exact key and streams the entry's bytes through a Brotli decoder in 64 KiB rounds.
 * content_type_for lowercases the path's last extension and looks it up in a fixed table.
 */
#include "bundle/asset_table.h"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <cctype>
#include <memory>
#include <utility>

namespace penwick {
namespace {

// Lets the unique_ptr destroy the decoder on every return from brotli_decode.
struct DecoderDeleter {
  void operator()(BrotliDecoderState *state) const { BrotliDecoderDestroyInstance(state); }
};

std::optional<std::string> brotli_decode(std::span<const std::uint8_t> packed) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder)
    return std::nullopt;

  std::string out;
  std::size_t available_in = packed.size();
  const std::uint8_t *next_in = packed.data();
  // Each round lets the decoder fill the chunk, and the filled part, chunk.size() minus
  // available_out, is appended to the output.
  std::array<std::uint8_t, 64 * 1024> chunk{};
  for (;;) {
    std::size_t available_out = chunk.size();
    std::uint8_t *next_out = chunk.data();
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char *>(chunk.data()), chunk.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS)
      return available_in == 0 ? std::optional(out) : std::nullopt;
    // All input was given at the start, so NEEDS_MORE_INPUT means the stream was truncated; it is
    // refused like an error.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
      return std::nullopt;
  }
}

// The dot is searched for only after the last slash, so "/a.b/file" gives "". ".bashrc" gives
// "bashrc", "x.tar.gz" gives "gz", and "/Logo.PNG" gives "png".
std::string extension_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return {};
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

} // namespace

std::optional<std::string> unpack_asset(const platform::AssetTable &table, std::string_view key) {
  const auto entry = table.entries.find(key);
  if (entry == table.entries.end())
    return std::nullopt;
  return brotli_decode(entry->second.packed);
}

std::string content_type_for(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> types[] = {
      {"html", "text/html"},       {"htm", "text/html"},         {"js", "text/javascript"},
      {"mjs", "text/javascript"},  {"css", "text/css"},          {"json", "application/json"},
      {"map", "application/json"}, {"wasm", "application/wasm"}, {"txt", "text/plain"},
      {"md", "text/markdown"},     {"png", "image/png"},         {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},      {"gif", "image/gif"},         {"webp", "image/webp"},
      {"avif", "image/avif"},      {"bmp", "image/bmp"},         {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},     {"woff", "font/woff"},        {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},         {"otf", "font/otf"},
  };
  const std::string extension = extension_of(path);
  // Exact, lowercase comparison over the table; a path without an extension gives "", which
  // matches no entry.
  for (const auto &[known, type] : types)
    if (extension == known)
      return std::string(type);
  return "application/octet-stream";
}

} // namespace penwick
