/*
 * Parses menu accelerator notations such as "CmdOrCtrl+Shift+S" into modifier flags and a key, and
 * matches key presses against them. menu_entry_for_key scans the menu bar in order and parses each
 * item's notation, or Quit's built-in one, on every call. It returns the first entry whose
 * accelerator matches and skips notations that fail to parse.
 */
#include "menu/accelerator.h"

#include <string_view>
#include <vector>

namespace penwick {

namespace {

using Kind = platform::MenuEntry::Kind;

// Splits at each '+': "Ctrl+Shift+S" gives Ctrl, Shift, S; "Ctrl++" gives Ctrl, +; an empty
// notation gives one empty part, which later fails as an unknown key.
std::vector<std::string> split_on_plus(const std::string &notation) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    auto plus = notation.find('+', start);
    // A "+" right after a separator is the key itself ("Ctrl++").
    if (plus == start && plus != std::string::npos && plus + 1 == notation.size())
      plus = std::string::npos;
    parts.push_back(
        notation.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (plus == std::string::npos) return parts;
    start = plus + 1;
  }
}

// Several spellings map to one flag; the Ctrl spellings set primary, which accelerator_matches
// compares with the press's control.
bool set_modifier(Accelerator &accelerator, std::string_view name) {
  if (name == "CmdOrCtrl" || name == "CommandOrControl" || name == "Ctrl" || name == "Control")
    accelerator.primary = true;
  else if (name == "Shift")
    accelerator.shift = true;
  else if (name == "Alt" || name == "Option")
    accelerator.alt = true;
  else if (name == "Super" || name == "Cmd" || name == "Command" || name == "Meta")
    accelerator.super = true;
  else
    return false;
  return true;
}

bool is_function_key(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return false;
  for (char c : key.substr(1))
    if (c < '0' || c > '9') return false;
  // Only one or two digits reach here, so stoi cannot overflow; F0 and F25 are refused by the
  // range.
  const int number = std::stoi(std::string(key.substr(1)));
  return number >= 1 && number <= 24;
}

std::optional<std::string> normalized_key(const std::string &key) {
  // Any single printable ASCII character except space is a key; lower-case letters are raised, so
  // "s" and "S" store the same key.
  if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7f) {
    const char c = key[0];
    return std::string(1, (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (is_function_key(key)) return key;
  return std::nullopt;
}

char32_t upper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c; }
bool is_letter(char32_t c) { return c >= U'A' && c <= U'Z'; }

} // namespace

platform::Result<Accelerator> parse_accelerator(const std::string &notation) {
  auto refuse = [&](const std::string &why) {
    return platform::Result<Accelerator>::failure("invalid accelerator \"" + notation +
                                                  "\": " + why);
  };
  auto parts = split_on_plus(notation);
  Accelerator accelerator;
  // Every part but the last must be a modifier; the last is the key.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    if (!set_modifier(accelerator, parts[i]))
      return refuse("unknown modifier \"" + parts[i] + "\"");
  auto key = normalized_key(parts.back());
  if (!key) return refuse("unknown key \"" + parts.back() + "\"");
  accelerator.key = *key;
  return accelerator;
}

bool accelerator_matches(const Accelerator &accelerator, const KeyPress &press) {
  if (accelerator.primary != press.control || accelerator.alt != press.alt ||
      accelerator.super != press.super)
    return false;
  // A key longer than one character is a function key: it matches by name only when the press
  // carries no character, and Shift must agree exactly.
  if (accelerator.key.size() != 1)
    return press.character == 0 && press.name == accelerator.key &&
           accelerator.shift == press.shift;
  const char32_t key = static_cast<unsigned char>(accelerator.key[0]);
  // A letter matches either case of the typed character, and Shift is compared exactly.
  if (is_letter(key)) return upper(press.character) == key && accelerator.shift == press.shift;
  // A symbol such as "?" is typed with Shift on most layouts; the character alone decides,
  // unless the notation asks for Shift.
  return press.character == key && (!accelerator.shift || press.shift);
}

std::optional<std::string> predefined_accelerator(Kind kind) {
  switch (kind) {
  case Kind::Quit:
    return "CmdOrCtrl+Q";
  case Kind::Cut:
    return "CmdOrCtrl+X";
  case Kind::Copy:
    return "CmdOrCtrl+C";
  case Kind::Paste:
    return "CmdOrCtrl+V";
  case Kind::SelectAll:
    return "CmdOrCtrl+A";
  default:
    return std::nullopt;
  }
}

const platform::MenuEntry *menu_entry_for_key(const platform::MenuBar &menu,
                                              const KeyPress &press) {
  for (const auto &submenu : menu)
    for (const auto &entry : submenu.entries) {
      std::optional<std::string> notation;
      // Only items and Quit are checked here; the other predefined kinds have notations but are
      // not matched against presses.
      if (entry.kind == Kind::Item)
        notation = entry.accelerator;
      else if (entry.kind == Kind::Quit)
        notation = predefined_accelerator(entry.kind);
      if (!notation) continue;
      auto accelerator = parse_accelerator(*notation);
      if (accelerator && accelerator_matches(accelerator.value(), press)) return &entry;
    }
  return nullptr;
}

} // namespace penwick
