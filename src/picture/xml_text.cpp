/*
 * Walks the text one UTF-8 sequence at a time: the helper measures the sequence at the current
 * byte, and the loop copies, escapes or replaces it, then steps on by that length.
 */
#include "picture/xml_text.h"

namespace brellum::picture {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 where none starts there.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) -> unsigned {
    // Past the end reads as 0, which no range for a following byte accepts, so a sequence cut
    // short gives 0.
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  // The second byte's range depends on the lead (no overlong forms, no surrogates).
  unsigned low = 0x80, high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  if (length == 0 || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string EscapedXml(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (length == 0) {
      out += "\uFFFD";
      // Only the one byte is skipped, as the next may start a good sequence: C3 28 becomes U+FFFD
      // and then "(".
      ++i;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c < 0x20 ? std::string("\uFFFD") : text.substr(i, length);
    }
    i += length;
  }
  return out;
}

}  // namespace brellum::picture
