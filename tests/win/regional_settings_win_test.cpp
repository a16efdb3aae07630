// The regional separators from Windows' user locale.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/regional_settings.h"

namespace brellum {
namespace {

TEST(RegionalSettingsWin, gives_the_separators_of_the_users_locale) {
  // Read before the locale is checked, so the call itself runs under other locales too.
  const platform::RegionalSettings settings = platform::ReadRegionalSettings();
  // Zeroed, so that a failed call leaves an empty name, which is not en-US and skips the test.
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
  GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
  if (std::wstring(locale) != L"en-US") GTEST_SKIP() << "needs the en-US locale";
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.DateSeparator, '/');
  EXPECT_EQ(settings.TimeSeparator, ':');
}

}  // namespace
}  // namespace brellum
