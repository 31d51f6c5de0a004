/*
 * Serves a local file for the asset scheme as a status and a body. The path is resolved through
 * every link, paths in /proc and /sys are refused, only regular files are opened, and no more than
 * max_asset_bytes are read. Missing or unreadable files give 404, and kernel paths and oversized
 * files give 403.
 */
#include "files/local_asset.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <sys/stat.h>

#include "files/bounded_read.h"

namespace penwick {
namespace {

LocalAsset not_found() { return {404, "Not Found"}; }
LocalAsset forbidden() { return {403, "Forbidden"}; }

// The kernel's files there report sizes that do not hold, and some never end.
bool in_kernel_tree(std::string_view resolved) {
  for (std::string_view root : {"/proc", "/sys"})
    if (resolved == root || (resolved.starts_with(root) && resolved[root.size()] == '/'))
      return true;
  return false;
}

} // namespace

LocalAsset read_local_asset(const std::string &path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                      &std::free);
  if (!resolved)
    return not_found();
  if (in_kernel_tree(resolved.get()))
    return forbidden();
  auto fd = open_regular_file(resolved.get());
  if (!fd)
    return not_found();
  struct stat info {};
  if (::fstat(fd.value()->get(), &info) != 0)
    return not_found();
  const auto reported = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
  if (reported > max_asset_bytes)
    return forbidden();
  auto read = read_at_most(fd.value()->get(), reported, max_asset_bytes);
  if (!read)
    return not_found();
  if (read.value().past_limit)
    return forbidden();
  return {200, std::move(read.value().bytes)};
}

} // namespace penwick
