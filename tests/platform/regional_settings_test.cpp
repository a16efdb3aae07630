#include "platform/regional_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace brellum {
namespace {

#ifndef _WIN32
TEST(RegionalSettings, the_c_locale_gives_point_slash_and_colon) {
  ::setenv("LC_ALL", "C", 1);
  const RegionalSettings settings = ReadRegionalSettings();
  ::unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.DateSeparator, '/');
  EXPECT_EQ(settings.TimeSeparator, ':');
}
#endif

}  // namespace
}  // namespace brellum
