// The moment of writing as a corridor file shows it: the date-time text of header
// line 5 ("YYYY/MM/DD HH:NN:ss" with the regional date and time separators) and the
// end of each point line (the day number, "YYYY-MM-DD" and "HH:NN:SS").
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/regional_settings.h"

namespace brellum::trackfile {

// Days since midnight at the start of 30 December 1899, the time of day (to the
// millisecond) as the fraction.
double DayNumber(const platform::LocalDateTime& at);

// The date-time text of header line 5.
std::string HeaderDateTimeText(const platform::LocalDateTime& at, const platform::RegionalSettings& regional);

// What follows a point line's code: ", -777.0," then the day number by
// "%13.7f", ", ", the date, ", ", the time, and the line end CR LF.
std::string PointLineEnding(const platform::LocalDateTime& at, const platform::RegionalSettings& regional);

}  // namespace brellum::trackfile
