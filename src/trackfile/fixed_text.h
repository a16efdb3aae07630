// Fixed-point number texts as "%<width>.<decimals>f" renders them in the C locale,
// without the process locale: a point as separator, a minus sign for negative values
// (negative zero included), no grouping, leading blanks up to the width, never cut.
// The digits are those of the exact value rounded to nearest, ties to even.
#pragma once

#include <string>

namespace brellum::trackfile {

// Appends `value` with 0 to 9 decimals, right-aligned in `width` characters.
void AppendFixed(std::string& out, long double value, int decimals, int width);

}  // namespace brellum::trackfile
