/*
 * Checks the decimal, date and time separators read for a named locale and, outside Windows, for
 * the locale set in the environment. It also checks that reading them leaves the process's own
 * locale as it was.
 */
#include "platform/regional_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/regional_locale_names.h"

namespace brellum {
namespace {

// Failures are reported at these lines, so callers name the locale with SCOPED_TRACE first.
void ExpectSeparators(const platform::RegionalSettings& settings, char decimal, char date, char time) {
  EXPECT_EQ(settings.DecimalSeparator, decimal);
  EXPECT_EQ(settings.DateSeparator, date);
  EXPECT_EQ(settings.TimeSeparator, time);
}

TEST(RegionalSettings, named_locales_give_their_own_separators) {
  struct Case {
    const char* locale;
    char decimal, date, time;
  };
  const Case cases[] = {
      {testing::kGermanLocale, ',', '.', ':'},
      {testing::kFinnishLocale, ',', '.', '.'},
      // The C library ends year, month and day in characters of their own (年, 月, 日),
      // not one ASCII separator, so the fallbacks; Windows has "/" and ":" itself.
      {testing::kJapaneseLocale, '.', '/', ':'},
      {testing::kNoSuchLocale, '.', '/', ':'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ExpectSeparators(platform::ReadRegionalSettingsOf(c.locale), c.decimal, c.date, c.time);
  }
}

#ifndef _WIN32
// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    // A variable that was not set before is removed, which is not the same as setting it to an
    // empty value.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RegionalSettings, the_users_locale_comes_from_the_environment) {
  struct Case {
    const char* locale;
    char decimal, date, time;
  };
  const Case cases[] = {
      {"C", '.', '/', ':'}, {testing::kGermanLocale, ',', '.', ':'}, {testing::kFinnishLocale, ',', '.', '.'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // LC_ALL overrides LANG and the other LC_ variables, so the machine's own settings do not
    // matter.
    const ScopedEnvironment all("LC_ALL", c.locale);
    ExpectSeparators(platform::ReadRegionalSettings(), c.decimal, c.date, c.time);
  }
}

TEST(RegionalSettings, reading_leaves_the_process_locale_alone) {
  // A null locale only asks for the current one. The answer is copied, as later setlocale calls
  // may overwrite it.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const ScopedEnvironment all("LC_ALL", testing::kFinnishLocale);
  platform::ReadRegionalSettings();
  platform::ReadRegionalSettingsOf(testing::kGermanLocale);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}
#endif

}  // namespace
}  // namespace brellum
