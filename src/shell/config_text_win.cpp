// Windows: the settings file's text fields are in the ANSI code page. A name that the
// code page cannot hold raises AnsiTextError rather than storing another name.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/ansi_text.h"
#include "platform/wide_text.h"
#include "shell/config_text.h"

namespace brellum {
namespace {

// The first bytes of `ansi` up to `maxBytes` that end on a whole character: a lead byte
// of a double-byte page takes its trail byte along.
std::string WholeCharactersWithin(const std::string& ansi, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < ansi.size()) {
    const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(ansi[end])) ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return ansi.substr(0, end);
}

}  // namespace

std::string ConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes) {
  return WholeCharactersWithin(AnsiFromUtf8(text), maxBytes);
}

std::string NearestConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes) {
  // The system's best fit, or "?" where it has none.
  const std::wstring wide = WideFromUtf8(text.substr(0, std::min<std::size_t>(text.size(), INT_MAX / 4)));
  std::string ansi;
  if (!wide.empty()) {
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    ansi.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (length > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), length, nullptr, nullptr);
  }
  return WholeCharactersWithin(ansi, maxBytes);
}

std::string Utf8FromConfigBytes(std::string_view bytes) { return Utf8FromAnsi(bytes); }

}  // namespace brellum
