/*
 * Both functions format into a stack buffer and copy out just the characters written, since
 * std::to_chars adds no terminating null.
 */
#include "picture/number_text.h"

#include <charconv>

namespace brellum::picture {

std::string DecimalText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void AppendDecimals(std::string& out, double value, int decimals) {
  // The largest double has 309 integer digits; with sign and point, 400 characters leave room for
  // 89 decimals.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, result.ptr);
}

}  // namespace brellum::picture
