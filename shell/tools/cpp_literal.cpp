#include "cpp_literal.h"

namespace penwick::tools {

std::string cpp_literal(std::string_view bytes) {
  constexpr std::size_t line_width = 96;
  std::string out = "\"";
  std::size_t column = 0;
  for (unsigned char c : bytes) {
    if (column >= line_width) {
      out += "\"\n    \"";
      column = 0;
    }
    // Octal escapes always take three digits, so a following digit is never swallowed.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
      column += 1;
    } else {
      const char escape[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                             char('0' + (c & 7)), 0};
      out += escape;
      column += 4;
    }
  }
  return out + "\"";
}

} // namespace penwick::tools
