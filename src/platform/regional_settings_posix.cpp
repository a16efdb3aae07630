/*
 * Both public readers go through one helper, which loads a separate locale object, queries its
 * radix character and its date and time formats, and frees it. Each separator falls back on its
 * own, so one unusable value leaves the others intact.
 */
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "platform/regional_settings.h"

namespace brellum::platform {
namespace {

// The first character between two conversions of a strftime format ("%d.%m.%Y" gives '.').
char SeparatorInFormat(const char* format, char fallback) {
  if (format == nullptr) return fallback;
  for (const char* c = format; *c != '\0'; ++c) {
    if (*c == '%') {
      // A lone '%' at the end has no conversion letter; skipping one would carry `c` past the
      // terminator.
      if (c[1] == '\0') break;
      ++c;
      continue;
    }
    const unsigned char u = static_cast<unsigned char>(*c);
    // The first literal decides: "%d %b %Y" stops at the blank and gives the fallback.
    return u < 0x80 && u != ' ' ? *c : fallback;
  }
  return fallback;
}

char SingleAscii(const char* text, char fallback) {
  return text != nullptr && std::strlen(text) == 1 && static_cast<unsigned char>(text[0]) < 0x80 ? text[0] : fallback;
}

// "" names the locale of the environment, as for setlocale.
RegionalSettings ReadFromLocale(const char* name) {
  RegionalSettings settings;
  const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return settings;
  settings.DecimalSeparator = SingleAscii(nl_langinfo_l(RADIXCHAR, locale), '.');
  settings.DateSeparator = SeparatorInFormat(nl_langinfo_l(D_FMT, locale), '/');
  settings.TimeSeparator = SeparatorInFormat(nl_langinfo_l(T_FMT, locale), ':');
  // The langinfo strings may die with the locale, so their characters are copied out first.
  freelocale(locale);
  return settings;
}

}  // namespace

RegionalSettings ReadRegionalSettings() { return ReadFromLocale(""); }

RegionalSettings ReadRegionalSettingsOf(const std::string& localeName) { return ReadFromLocale(localeName.c_str()); }

}  // namespace brellum::platform
