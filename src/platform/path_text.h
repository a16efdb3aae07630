// Rules on names as typed: trimming control characters and blanks, and where a name's
// folder part ends. "\" and ":" separate folders on Windows, "/" everywhere.
#pragma once

#include <string>
#include <string_view>

namespace brellum::platform {

// The text without the characters of code 0 to 32 at either end.
inline std::string TrimControlChars(std::string_view text) {
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && isControl(text.back())) text.remove_suffix(1);
  return std::string(text);
}

inline bool IsFolderSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == ':' || c == '/';
#else
  return c == '/';
#endif
}

// Everything up to and including the last folder separator; empty when there is none.
inline std::string FolderPartWithSeparator(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i)
    if (IsFolderSeparator(name[i - 1])) return std::string(name.substr(0, i));
  return {};
}

}  // namespace brellum::platform
