#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace brellum {
namespace {

TEST(SystemClock, agrees_with_the_c_library_local_time) {
  // Retried when a second boundary falls between the readings.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const platform::LocalDateTime now = platform::SystemClock().Now();
    if (std::time(nullptr) != before) continue;
    const std::tm local = *std::localtime(&before);
    EXPECT_EQ(now.Year, local.tm_year + 1900);
    EXPECT_EQ(now.Month, local.tm_mon + 1);
    EXPECT_EQ(now.Day, local.tm_mday);
    EXPECT_EQ(now.Hour, local.tm_hour);
    EXPECT_EQ(now.Minute, local.tm_min);
    EXPECT_EQ(now.Second, local.tm_sec);
    EXPECT_GE(now.Millisecond, 0);
    EXPECT_LE(now.Millisecond, 999);
    return;
  }
  FAIL() << "no two readings within one second";
}

TEST(FixedClock, answers_its_moment_to_the_millisecond) {
  const platform::LocalDateTime moment{2024, 3, 15, 12, 34, 56, 789};
  EXPECT_EQ(platform::FixedClock(moment).Now(), moment);
  platform::LocalDateTime later = moment;
  later.Millisecond = 790;
  EXPECT_NE(platform::FixedClock(later).Now(), moment);
}

}  // namespace
}  // namespace brellum
