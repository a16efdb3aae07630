#include "platform/clock.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

namespace brellum::platform {
namespace {

LocalDateTime BrokenDownLocalTime(std::time_t seconds) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
}

class LocalClock : public Clock {
 public:
  LocalDateTime Now() const override {
    using namespace std::chrono;
    const auto sinceEpoch = floor<milliseconds>(system_clock::now()).time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    // The broken-down time of the last second asked for, per thread: a writer asks for
    // the time of every line, and the time zone rules are costly to consult.
    thread_local std::int64_t cachedSecond = std::numeric_limits<std::int64_t>::min();
    thread_local LocalDateTime cachedTime;
    if (wholeSeconds.count() != cachedSecond) {
      cachedTime = BrokenDownLocalTime(static_cast<std::time_t>(wholeSeconds.count()));
      cachedSecond = wholeSeconds.count();
    }
    LocalDateTime now = cachedTime;
    now.Millisecond = static_cast<int>((sinceEpoch - wholeSeconds).count());
    return now;
  }
};

}  // namespace

const Clock& SystemClock() {
  static const LocalClock clock;
  return clock;
}

}  // namespace brellum::platform
