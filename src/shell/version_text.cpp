/*
 * Turns the two packed version words and the masked flag bits into one string, so callers on
 * either platform need only supply the raw fields.
 */
#include "shell/version_text.h"

namespace brellum::shell {

std::string FormatVersionText(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS, std::uint32_t fileFlags,
                              std::uint32_t fileFlagsMask) {
  // Each word holds two 16-bit parts: 0x00020005 prints as "2.5".
  std::string text = " v" + std::to_string(fileVersionMS >> 16) + "." + std::to_string(fileVersionMS & 0xFFFF) + "." +
                     std::to_string(fileVersionLS >> 16) + "." + std::to_string(fileVersionLS & 0xFFFF);
  const std::uint32_t flags = fileFlags & fileFlagsMask;
  struct FlagText {
    std::uint32_t bit;
    const char* text;
  };
  constexpr FlagText kFlagTexts[] = {{0x01, ", Debug info included"},
                                     {0x02, ", Pre-release (beta) version"},
                                     {0x08, ", Private Build"},
                                     {0x20, ", Special Build"}};
  // Table order fixes text order; masked flags 0x22 append the pre-release text, then the special
  // build text.
  for (const FlagText& f : kFlagTexts)
    if (flags & f.bit) text += f.text;
  return text;
}

}  // namespace brellum::shell
