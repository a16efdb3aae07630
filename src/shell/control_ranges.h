// The value rules of the window's controls, the same for every toolkit.
//
// A spin edit holds a whole number between MinValue and MaxValue; when the two are
// equal it has no limits. Text that is not a whole number reads as MinValue, and a
// value outside the range is brought to the nearer limit. The end shape choice holds
// an item index from -1 (no item chosen) to 2.
#pragma once

#include <cstdint>
#include <string_view>

namespace brellum::shell {

struct SpinEditRange {
  std::int32_t MinValue;
  std::int32_t MaxValue;
};

inline constexpr SpinEditRange kCorridorWidthRange{0, 0};  // any whole width
inline constexpr SpinEditRange kTrackNoRange{1, 75};       // OziExplorer's track slots

// The value brought into the range (unchanged when the range sets no limits).
std::int32_t ClampToRange(std::int64_t value, SpinEditRange range);

// The value that the spin edit's text stands for.
std::int32_t SpinEditValue(std::string_view text, SpinEditRange range);

// Whether typing may leave this text in a spin edit: blanks, a sign and digits that are
// a 32-bit number, or the start of one. A key that would make any other text is refused.
bool TypedTextCanBeWholeNumber(std::string_view text);

inline constexpr std::int32_t kLowestEndShapeIndex = -1;
inline constexpr std::int32_t kHighestEndShapeIndex = 2;

// The item index that the end shape choice shows for a stored value.
std::int32_t EndShapeIndexInRange(std::int32_t stored);

}  // namespace brellum::shell
