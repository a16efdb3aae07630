#include <windows.h>

#include "platform/regional_settings.h"
#include "platform/text_encoding.h"

namespace brellum::platform {
namespace {

// The locale's separator of kind `type` when it is one ASCII character.
char LocaleSeparator(const wchar_t* locale, LCTYPE type, char fallback) {
  wchar_t text[8] = {};
  const int length = GetLocaleInfoEx(locale, type, text, 8);
  // The length counts the terminating zero.
  if (length != 2 || text[0] <= L' ' || text[0] >= 0x80) return fallback;
  return static_cast<char>(text[0]);
}

RegionalSettings ReadFromLocale(const wchar_t* locale) {
  RegionalSettings settings;
  settings.DecimalSeparator = LocaleSeparator(locale, LOCALE_SDECIMAL, '.');
  settings.DateSeparator = LocaleSeparator(locale, LOCALE_SDATE, '/');
  settings.TimeSeparator = LocaleSeparator(locale, LOCALE_STIME, ':');
  return settings;
}

}  // namespace

RegionalSettings ReadRegionalSettings() { return ReadFromLocale(LOCALE_NAME_USER_DEFAULT); }

RegionalSettings ReadRegionalSettingsOf(const std::string& localeName) {
  return ReadFromLocale(WideFromUtf8(localeName).c_str());
}

}  // namespace brellum::platform
