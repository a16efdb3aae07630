// The user's regional separators. Track files always write numbers with a point (a
// comma would collide with the field separator), but dates and times follow these.
// They are read from the platform's locale data without changing the process's locale.
#pragma once

#include <string>

namespace brellum::platform {

struct RegionalSettings {
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
};

// The separators of the user's locale: on Windows the user's default locale, elsewhere
// the one that the environment names (LC_ALL, LC_NUMERIC and LC_TIME, LANG).
RegionalSettings ReadRegionalSettings();

// The separators of a named locale ("de-DE" on Windows, "de_DE.UTF-8" elsewhere).
// A locale that the platform does not know gives the fallbacks ".", "/" and ":", and so
// does a separator that is not one ASCII character.
RegionalSettings ReadRegionalSettingsOf(const std::string& localeName);

}  // namespace brellum::platform
