/*
 * Writes one local date and time as the pieces of text a track file shows. AppendDate and
 * AppendTime list their parts for AppendJoined to pad and join, and both public texts are built on
 * them, so a date has the same digits in each. Nothing is kept between calls.
 */
#include "trackfile/write_stamp.h"

#include <chrono>
#include <initializer_list>

#include "trackfile/fixed_text.h"

namespace brellum::trackfile {
namespace {

struct Field {
  int value;
  int width;  // digits at least, zero-padded
};

// Pads with zeros but never cuts: 7 at width 2 becomes "07", and a value with more digits than its
// width stays whole.
void AppendJoined(std::string& out, std::initializer_list<Field> fields, char separator) {
  bool first = true;
  for (const Field& field : fields) {
    if (!first) out += separator;
    first = false;
    const std::string digits = std::to_string(field.value);
    if (static_cast<int>(digits.size()) < field.width)
      out.append(static_cast<std::size_t>(field.width) - digits.size(), '0');
    out += digits;
  }
}

void AppendDate(std::string& out, const platform::LocalDateTime& at, char separator) {
  AppendJoined(out, {{at.Year, 4}, {at.Month, 2}, {at.Day, 2}}, separator);
}

void AppendTime(std::string& out, const platform::LocalDateTime& at, char separator) {
  AppendJoined(out, {{at.Hour, 2}, {at.Minute, 2}, {at.Second, 2}}, separator);
}

}  // namespace

double DayNumber(const platform::LocalDateTime& at) {
  using namespace std::chrono;
  const year_month_day date{year{at.Year}, month{static_cast<unsigned>(at.Month)}, day{static_cast<unsigned>(at.Day)}};
  const auto days = (sys_days{date} - sys_days{year{1899} / December / 30}).count();
  constexpr double kMillisecondsPerDay = 86400000.0;
  // Counted in whole milliseconds first, so only one division rounds: 1 January 1900 at 06:00
  // gives 2 + 21600000 / 86400000 = 2.25.
  const int millisecondOfDay = ((at.Hour * 60 + at.Minute) * 60 + at.Second) * 1000 + at.Millisecond;
  return static_cast<double>(days) + millisecondOfDay / kMillisecondsPerDay;
}

std::string HeaderDateTimeText(const platform::LocalDateTime& at, const platform::RegionalSettings& regional) {
  std::string text;
  AppendDate(text, at, regional.DateSeparator);
  text += ' ';
  AppendTime(text, at, regional.TimeSeparator);
  return text;
}

std::string PointLineEnding(const platform::LocalDateTime& at, const platform::RegionalSettings& regional) {
  std::string text = ", -777.0,";
  AppendFixed(text, DayNumber(at), 7, 13);
  text += ", ";
  // The date has '-' whatever the region's date separator is; only the time follows the region.
  AppendDate(text, at, '-');
  text += ", ";
  AppendTime(text, at, regional.TimeSeparator);
  text += "\r\n";
  return text;
}

}  // namespace brellum::trackfile
