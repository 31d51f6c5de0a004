#include "files/utf8.h"

#include <cstddef>

namespace penwick {
namespace {

// The length of the well-formed sequence at `pos`, or 0 when it is ill-formed; `consumed` is
// then the length of its maximal ill-formed prefix (at least 1).
std::size_t sequence_length(std::string_view s, std::size_t pos, std::size_t &consumed) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  consumed = 1;
  if (lead < 0x80)
    return 1;

  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF; // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F; // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F; // nothing above U+10FFFF
  } else {
    return 0;
  }

  for (std::size_t i = 1; i < length; ++i) {
    if (pos + i >= s.size())
      return 0;
    const unsigned char c = byte(pos + i);
    const unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (c < lo || c > hi)
      return 0;
    consumed = i + 1;
  }
  return length;
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t pos = 0, consumed = 0; pos < bytes.size();) {
    const std::size_t length = sequence_length(bytes, pos, consumed);
    if (length == 0)
      return false;
    pos += length;
  }
  return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t pos = 0, consumed = 0; pos < bytes.size();) {
    const std::size_t length = sequence_length(bytes, pos, consumed);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      pos += consumed;
    } else {
      text.append(bytes.substr(pos, length));
      pos += length;
    }
  }
  return text;
}

} // namespace penwick
