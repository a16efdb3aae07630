#include "shell/config_text.h"

namespace brellum {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string ConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The byte just past the cut must start a character; otherwise its character goes too.
  std::size_t end = maxBytes;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  return std::string(text.substr(0, end));
}

std::string NearestConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes) {
  return ConfigBytesFromUtf8(text, maxBytes);
}

std::string Utf8FromConfigBytes(std::string_view bytes) { return std::string(bytes); }

}  // namespace brellum
