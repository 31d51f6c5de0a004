/*
 * Turns a file URL into a local path in stages. strip_ignored removes tabs and line breaks and
 * trims control characters and spaces from both ends. Then the scheme is checked, the query and
 * fragment are cut off, and the host must be empty or "localhost". path_segments splits the rest
 * and resolves "." and ".." (their %2e spellings included). Each segment is percent-decoded only
 * after that, so an escaped "%2F" ends up as a "/" inside one segment instead of splitting it.
 */
#include "startup/file_url.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace penwick {
namespace {

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Two characters must follow the "%": a "%4" at the very end, or "%zz", is copied byte by
    // byte.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int high = hex_value(s[i + 1]), low = hex_value(s[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// What a URL parser drops or trims before it looks at the text.
std::string strip_ignored(std::string_view url) {
  std::string out;
  for (char c : url)
    if (c != '\t' && c != '\n' && c != '\r')
      out += c;
  const auto is_c0_or_space = [](unsigned char c) { return c <= 0x20; };
  auto begin = std::find_if_not(out.begin(), out.end(), is_c0_or_space);
  // The reverse iterator's base points just past the last kept character; when everything is
  // trimmed, begin is end() and end is begin(), so the result is empty.
  auto end = std::find_if_not(out.rbegin(), out.rend(), is_c0_or_space).base();
  return begin < end ? std::string(begin, end) : std::string();
}

bool is_single_dot(std::string_view segment) {
  return segment == "." || ascii_lower(segment) == "%2e";
}

bool is_double_dot(std::string_view segment) {
  const std::string s = ascii_lower(segment);
  return s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e";
}

// Splits the path on "/" (a "\" counts as one in this scheme) and resolves "." and "..".
std::vector<std::string_view> path_segments(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  // The <= lets an empty final segment through: "a/" yields "a" and "", and an empty path yields
  // one empty segment, which becomes "/".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos)
      end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    const bool last = end == path.size();
    if (is_double_dot(segment)) {
      if (!segments.empty())
        segments.pop_back();
      // A final ".." or "." leaves an empty segment so the trailing slash survives: "a/b/.."
      // pushes a and b, pops b, then pushes "", giving "/a/".
      if (last)
        segments.emplace_back();
    } else if (is_single_dot(segment)) {
      if (last)
        segments.emplace_back();
    } else {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

} // namespace

std::optional<std::string> file_url_to_path(std::string_view input) {
  std::string url = strip_ignored(input);
  std::replace(url.begin(), url.end(), '\\', '/');

  const std::size_t colon = url.find(':');
  if (colon == std::string::npos || ascii_lower(std::string_view(url).substr(0, colon)) != "file")
    return std::nullopt;

  std::string_view rest = std::string_view(url).substr(colon + 1);
  rest = rest.substr(0, rest.find_first_of("?#"));

  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string host = ascii_lower(percent_decode(rest.substr(0, slash)));
    if (!host.empty() && host != "localhost")
      return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (rest.starts_with('/'))
    rest.remove_prefix(1);

  std::string path;
  for (std::string_view segment : path_segments(rest)) {
    path += '/';
    path += percent_decode(segment);
  }
  return path;
}

} // namespace penwick
