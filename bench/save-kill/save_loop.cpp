// Saves versions of one file through the shell's atomic_write, one after another, until it is
// killed. Usage: save_loop <path> <bytes>; each version is "<n>:" repeated to <bytes>, then
// "|end <n>\n", so that a reader can tell a whole version from a torn one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "atomic_write.h"

int main(int argc, char **argv) {
  if (argc != 3)
    return 2;
  const std::string path = argv[1];
  const std::size_t bytes = std::strtoul(argv[2], nullptr, 10);
  for (unsigned long n = 1;; ++n) {
    const std::string mark = std::to_string(n) + ":";
    std::string text;
    while (text.size() < bytes)
      text += mark;
    text += "|end " + std::to_string(n) + "\n";
    if (auto saved = penwick::atomic_write(path, text); !saved) {
      std::fprintf(stderr, "%s\n", saved.error().c_str());
      return 1;
    }
  }
}
