#include "platform/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>

namespace brellum {
namespace {

// The clock's fields against the C library's local time of the same second. time()
// reads a coarse clock that may lag the fine one by a tick, so the second after the
// one time() gives counts as the same reading.
TEST(SystemClock, agrees_with_the_c_library_local_time) {
  const auto fields = [](std::time_t t) {
    const std::tm local = *std::localtime(&t);
    return std::array{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  };
  // Retried when a second boundary falls between the readings.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const platform::LocalDateTime now = platform::SystemClock().Now();
    if (std::time(nullptr) != before) continue;
    const std::array read{now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second};
    EXPECT_TRUE(read == fields(before) || read == fields(before + 1))
        << now.Year << "-" << now.Month << "-" << now.Day << " " << now.Hour << ":" << now.Minute << ":" << now.Second;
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
