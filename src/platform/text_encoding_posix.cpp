// Systems other than Windows keep 8-bit text in UTF-8, so there is nothing to convert:
// only a cut to a number of bytes must not split a character in two.
#include "platform/text_encoding.h"

namespace brellum::platform {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string AnsiFromUtf8(std::string_view utf8Text, std::size_t maxBytes) {
  if (utf8Text.size() <= maxBytes) return std::string(utf8Text);
  // The byte just past the cut must start a character; otherwise its character goes too.
  std::size_t end = maxBytes;
  while (end > 0 && IsContinuationByte(utf8Text[end])) --end;
  return std::string(utf8Text.substr(0, end));
}

std::string NearestAnsiFromUtf8(std::string_view utf8Text, std::size_t maxBytes) {
  return AnsiFromUtf8(utf8Text, maxBytes);
}

std::string Utf8FromAnsi(std::string_view ansiText) { return std::string(ansiText); }

}  // namespace brellum::platform
