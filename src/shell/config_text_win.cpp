// Windows: the settings file's text fields are in the ANSI code page. A name that the
// code page cannot hold raises AnsiTextError rather than storing another name.
#include <windows.h>

#include "platform/ansi_text.h"
#include "shell/config_text.h"

namespace brellum {

std::string ConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes) {
  const std::string ansi = AnsiFromUtf8(text);
  // Walk whole characters: a lead byte of a double-byte page takes its trail byte along.
  std::size_t end = 0;
  while (end < ansi.size()) {
    const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(ansi[end])) ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return ansi.substr(0, end);
}

std::string Utf8FromConfigBytes(std::string_view bytes) { return Utf8FromAnsi(bytes); }

}  // namespace brellum
