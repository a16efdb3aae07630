// The user's regional separators. Track files always write numbers with a point (a
// comma would collide with the field separator), but dates and times follow these.
#pragma once

namespace brellum {

struct RegionalSettings {
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
};

// Reads the separators from the platform: on Windows the user's default locale, elsewhere
// the C library's locale data after setlocale(LC_ALL, ""). A separator that the platform
// does not give as one 8-bit character falls back to ".", "/" or ":".
RegionalSettings ReadRegionalSettings();

}  // namespace brellum
