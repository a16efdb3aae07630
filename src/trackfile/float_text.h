// Numbers as track files hold them, read without the process locale: blanks (code 32
// only) around, an optional sign, decimal digits with at most one decimal point, and
// an optional exponent ("E" or "e", an optional sign, digits). A text with neither a
// digit nor the point fails, and so does one with any other character or a value too
// large for the 80-bit extended float. The value is the correctly rounded nearest
// extended float; a value too small for it reads as zero, as no error.
#pragma once

#include <string_view>

namespace brellum::trackfile {

// The number in `text`, or false (leaving `value` alone) when the text is not one.
bool TryTextToFloat(std::string_view text, long double& value);

}  // namespace brellum::trackfile
