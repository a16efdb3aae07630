// Numbers as the picture files write them, without the process locale: a point as
// decimal separator, no grouping.
#pragma once

#include <string>

namespace brellum::picture {

// The shortest text that reads back as `value` ("40", "12.5").
std::string DecimalText(double value);

// Appends `value` with exactly `decimals` decimals ("-12.50").
void AppendDecimals(std::string& out, double value, int decimals);

}  // namespace brellum::picture
