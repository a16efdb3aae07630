#include <windows.h>

#include "platform/regional_settings.h"

namespace brellum {
namespace {

// The user's default locale's separator of kind `type` when it is one ASCII character.
char LocaleSeparator(LCTYPE type, char fallback) {
  wchar_t text[8] = {};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 8);
  // The length counts the terminating zero.
  if (length != 2 || text[0] <= L' ' || text[0] >= 0x80) return fallback;
  return static_cast<char>(text[0]);
}

}  // namespace

RegionalSettings ReadRegionalSettings() {
  RegionalSettings settings;
  settings.DecimalSeparator = LocaleSeparator(LOCALE_SDECIMAL, '.');
  settings.DateSeparator = LocaleSeparator(LOCALE_SDATE, '/');
  settings.TimeSeparator = LocaleSeparator(LOCALE_STIME, ':');
  return settings;
}

}  // namespace brellum
