// The shell's one JSON reader for outside input (the page's messages, the store file). A text
// that nests arrays and objects deeper than `max_json_depth` is refused before it is parsed:
// deeper values would overflow the stack of the recursive writers that handle them later.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell_api/shell.h"

namespace penwick {

inline constexpr int max_json_depth = 256;

// The refusal of a text nested deeper than the limit, or nothing. Brackets inside strings do
// not count. Does not check the text otherwise.
std::optional<std::string> json_depth_error(std::string_view text);

// The parsed value, or why there is none: the depth refusal, a lone UTF-16 surrogate (see
// below) or that the text is not JSON.
platform::Result<platform::Json> parse_json(std::string_view text);

// Where a JSON text holds a string with a lone UTF-16 surrogate escape (which has no UTF-8
// form): the innermost object key above that string, the top-level "cmd" when the text gave one
// before it, the escape as written and its offset in the string in UTF-16 units.
struct LoneSurrogate {
  std::string key;
  std::string cmd;
  std::string escape;
  std::size_t offset = 0;
};
std::optional<LoneSurrogate> find_lone_surrogate(std::string_view text);
// What is wrong with the text, without the key: "the text holds the lone surrogate …".
std::string lone_surrogate_text(const LoneSurrogate &lone);

} // namespace penwick
