/*
 * Draws bytes from getrandom and writes them as hexadecimal, and compares secrets without stopping
 * at the first differing byte.
 */
#include "files/random_token.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>
#include <vector>

namespace penwick {

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  std::size_t filled = 0;
  // getrandom may fill fewer bytes than asked, so it is called again for the rest.
  while (filled < bytes) {
    const ssize_t n = ::getrandom(raw.data() + filled, bytes - filled, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      std::abort(); // no random source at all: nothing safe can be handed out
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes * 2);
  for (unsigned char byte : raw) {
    // High nibble first: byte 0x3C gives "3c".
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0x0F]);
  }
  return text;
}

bool same_secret(std::string_view given, std::string_view expected) {
  // A length mismatch returns at once, so only inputs of equal length run the full loop.
  if (given.size() != expected.size())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

} // namespace penwick
