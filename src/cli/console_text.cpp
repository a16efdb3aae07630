/*
 * Finds a cut that splits no UTF-8 character by walking back from the end to the last lead byte.
 */
#include "cli/console_text.h"

#include <algorithm>

namespace brellum::cli {

std::size_t WholeUtf8Prefix(std::string_view bytes) {
  constexpr std::size_t kLongestSequence = 4;
  for (std::size_t back = 1; back <= std::min(bytes.size(), kLongestSequence - 1); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead comes earlier
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    // For 'a' E2 82, back is 2 and length 3, so the result is 1.
    return length > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

}  // namespace brellum::cli
