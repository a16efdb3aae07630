// The local clock, behind an interface so that tests can fix the time that track
// files are stamped with.
#pragma once

namespace brellum::platform {

struct LocalDateTime {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The machine's local date and time, to the millisecond. Cheap enough to ask once per
// written line: the local time zone is consulted once per whole second only.
const Clock& SystemClock();

// A clock that always answers the same moment.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime at) : at_(at) {}
  LocalDateTime Now() const override { return at_; }

 private:
  LocalDateTime at_;
};

}  // namespace brellum::platform
