/*
 * Turns what the controls hold or are given into values within their limits. SpinEditValue parses
 * finished text and passes the number, or MinValue for unusable text, through ClampToRange.
 * TypedTextCanBeWholeNumber judges text still being typed, so it also accepts beginnings such as a
 * lone sign, and it checks only the 32-bit limits, not the control's own range.
 */
#include "shell/control_ranges.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace brellum::shell {

std::int32_t ClampToRange(std::int64_t value, SpinEditRange range) {
  if (range.MinValue == range.MaxValue) {
    // No limits: the box still holds a 32-bit number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  }
  // std::clamp needs MinValue to be no greater than MaxValue.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, range.MinValue, range.MaxValue));
}

std::int32_t SpinEditValue(std::string_view text, SpinEditRange range) {
  // Blanks around the number are allowed, and a plus sign before it.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so the plus is dropped here. It stays in "+-5",
  // which would otherwise read as -5 and now counts as no number.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool wholeNumber = !text.empty() && error == std::errc() && end == text.data() + text.size();
  // A number too large for 32 bits is a parse error, not a high value: with the range 1 to 75,
  // "80" gives 75 but "3000000000" gives 1.
  return ClampToRange(wholeNumber ? value : range.MinValue, range);
}

bool TypedTextCanBeWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  if (text.empty()) return true;
  // The sign is already gone, so a second one must be refused here; from_chars would accept the
  // rest of "+-5".
  if (text.front() < '0' || text.front() > '9') return false;
  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // The negative side reaches one further: "-2147483648" passes, while "2147483648" is refused.
  // The 64-bit magnitude has room for both.
  return error == std::errc() && end == text.data() + text.size() &&
         magnitude <= std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
}

// A stored 7 shows as item 2, and a stored -5 as -1, no item chosen.
std::int32_t EndShapeIndexInRange(std::int32_t stored) {
  return std::clamp(stored, kLowestEndShapeIndex, kHighestEndShapeIndex);
}

}  // namespace brellum::shell
