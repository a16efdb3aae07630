/*
 * Checks the corridor files that the writer produces, and that a failed write leaves an earlier
 * file as it was. Write sends an outline through WriteCorridorFile with given separators and a
 * given clock and returns the file's bytes, which Lines splits for comparison. Fixing the clock
 * makes whole lines comparable, since dates and times are part of the output. Other tests read the
 * file back with ReadTrack, or pass rings to WriteCorridor, which can refuse them. The failure
 * tests compare the error code, the old content and the folder listing, so that a leftover file
 * would show.
 */
#include <gtest/gtest.h>

#include <optional>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include <charconv>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "support/folder_listing.h"
#include "support/regional_locale_names.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// 09:05:07.250 is 32707.25 s of 86400, the fraction .3785561 in the expected day numbers; without
// the 250 ms it would be .3785532.
const platform::LocalDateTime kMorning{2024, 3, 15, 9, 5, 7, 250};
// The order is decimal separator, date separator, time separator.
const platform::RegionalSettings kPointSlashColon{'.', '/', ':'};

// Splits at CR LF only, so a lone CR or LF stays visible inside a line. Text after the last CR LF
// is marked: "a\r\nb" gives "a" and "b<no line end>", which no expected line matches. A final CR
// LF adds no empty line.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Closes the points with the terminator at which the writer stops. The vector is taken by value,
// so the caller's points stay as they are.
geo::tEarthShape Outline(std::vector<geo::tGeoPoint> points) {
  points.push_back(geo::kTerminator);
  return points;
}

class TrackWriteTest : public ::testing::Test {
 protected:
  // The default clock is a temporary that lives until the calling expression ends, long enough for
  // the write.
  std::string Write(const geo::tEarthShape& outline, const platform::RegionalSettings& regional = kPointSlashColon,
                    const platform::Clock& clock = platform::FixedClock(kMorning)) {
    trackfile::WriteCorridorFile(out_.string(), outline, regional, clock);
    return ReadBytes(out_);
  }
  TempFolder folder_;
  // Must stay below folder_: members are initialised in order of declaration, and this one uses
  // the folder's path.
  std::filesystem::path out_ = folder_.Path() / "out.plt";
};

TEST_F(TrackWriteTest, golden_small_track_gives_the_exact_corridor_bytes) {
  const std::string data = BRELLUM_TEST_DATA "/trackfile/";
  const std::optional<geo::Track> track = trackfile::ReadTrack(data + "small.plt");
  ASSERT_TRUE(track);
  geo::tEarthShape points = track->Points;
  for (geo::tGeoPoint& p : points) p.Code = 0;  // as the outline builder makes its points
  // Compares every byte, line ends and padding included; this works only because the clock and the
  // separators are fixed.
  EXPECT_EQ(Write(Outline(points)), ReadBytes(data + "small_corridor.plt"));
}

TEST_F(TrackWriteTest, point_lines_and_line_5_follow_the_patterns) {
  // Noon is half a day, hence the .5000000 in the point lines.
  const platform::FixedClock noon({2024, 3, 15, 12, 0, 0, 0});
  const auto lines =
      Lines(Write(Outline({{52.1234567L, 4.1234567L, 1}, {-9.5L, -153.123456L, 0}}), kPointSlashColon, noon));
  // Six header lines and two points; the terminator gets no line and is not counted. Coordinates
  // are padded to 11 characters, which "-153.123456" just fills.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], "0,4,255,2024/03/15 12:00:00Corridor ,0,10,3,255");
  EXPECT_EQ(lines[5], "2");
  // A point of Code 1 starts a ring of a merged corridor.
  EXPECT_EQ(lines[6], "  52.123457,   4.123457,1, -777.0,45366.5000000, 2024-03-15, 12:00:00");
  EXPECT_EQ(lines[7], "  -9.500000,-153.123456,0, -777.0,45366.5000000, 2024-03-15, 12:00:00");
}

TEST_F(TrackWriteTest, numbers_keep_the_point_while_dates_and_times_take_the_regional_separators) {
  // The decimal comma must not reach the coordinates or the day number, where a comma separates
  // fields. The date within a point line keeps its hyphens; only its time follows the settings.
  const platform::RegionalSettings finnish{',', '.', '.'};
  const auto lines = Lines(Write(Outline({{60.1699L, 24.9384L, 0}}), finnish));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "0,4,255,2024.03.15 09.05.07Corridor ,0,10,3,255");
  EXPECT_EQ(lines[6], "  60.169900,  24.938400,0, -777.0,45366.3785561, 2024-03-15, 09.05.07");
}

TEST_F(TrackWriteTest, a_written_file_dates_its_header_by_the_locales_separators) {
  struct Case {
    const char* locale;
    const char* line5;
    const char* time;
  };
  // The two locales share the date separator but not the time separator, so mixing up the two
  // would show in the German case.
  const Case cases[] = {
      {testing::kFinnishLocale, "0,4,255,2024.03.15 09.05.07Corridor ,0,10,3,255", "09.05.07"},
      {testing::kGermanLocale, "0,4,255,2024.03.15 09:05:07Corridor ,0,10,3,255", "09:05:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const auto lines = Lines(Write(Outline({{60.1699L, 24.9384L, 0}}), platform::ReadRegionalSettingsOf(c.locale)));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], c.line5);
    EXPECT_EQ(lines[6], std::string("  60.169900,  24.938400,0, -777.0,45366.3785561, 2024-03-15, ") + c.time);
  }
}

TEST_F(TrackWriteTest, writing_stops_at_the_first_terminator) {
  const struct {
    geo::tEarthShape outline;
    std::size_t pointLines;
  } cases[] = {
      {{geo::kTerminator, {1, 2, 0}}, 0},
      {{{1, 2, 0}, {3, 4, 0}, geo::kTerminator, {5, 6, 0}, geo::kTerminator}, 2},
      {{{1, 2, 0}, {-999.5L, 4, 0}, {5, -999, 0}, geo::kTerminator}, 3},  // only Lat -999 ends it
      {{{1, 2, 0}, {3, 4, 0}}, 2},                                        // no terminator at all
      {{}, 0},
  };
  for (const auto& c : cases) {
    const auto lines = Lines(Write(c.outline));
    ASSERT_EQ(lines.size(), 6 + c.pointLines);
    EXPECT_EQ(lines[0], "OziExplorer Track Point File Version 2.1");
    EXPECT_EQ(lines[1], "WGS 84");
    EXPECT_EQ(lines[2], "Altitude is in Feet");
    EXPECT_EQ(lines[3], "reserved 3");
    EXPECT_EQ(lines[5], std::to_string(c.pointLines));
  }
}

// A clock that moves on by 1 h 1 min 1.001 s each time it is read.
class RunningClock : public platform::Clock {
 public:
  platform::LocalDateTime Now() const override {
    // The second reading gives 01:01:01.001, the third 02:02:02.002. The hours wrap at 24 while
    // the date stays at December 31, so the expected date holds for every line.
    const long long ms = 3661001LL * reads_++;
    return {2024,
            12,
            31,
            static_cast<int>(ms / 3600000 % 24),
            static_cast<int>(ms / 60000 % 60),
            static_cast<int>(ms / 1000 % 60),
            static_cast<int>(ms % 1000)};
  }

 private:
  // Now is const in the Clock interface, yet each reading has to move the clock on.
  mutable long long reads_ = 0;
};

TEST_F(TrackWriteTest, each_point_line_bears_the_moment_of_its_writing) {
  const auto lines =
      Lines(Write(Outline(geo::tEarthShape(20, geo::tGeoPoint{1, 2, 0})), kPointSlashColon, RunningClock()));
  // Six header lines and 20 points.
  ASSERT_EQ(lines.size(), 26u);
  std::string previousTime;
  for (std::size_t i = 6; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // "...,-777.0,DDDDD.DDDDDDD, 2024-12-31, HH:NN:SS": the day number's fraction agrees with the time.
    std::istringstream fields(lines[i].substr(lines[i].find("-777.0,") + 7));
    // The date is read up to the next blank and so keeps its comma, as the comparison below
    // expects.
    double dayNumber = 0;
    std::string date, time;
    char comma = 0;
    fields >> dayNumber >> comma >> date >> time;
    EXPECT_EQ(date, "2024-12-31,");
    const int seconds =
        std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 + std::stoi(time.substr(6, 2));
    // The time text drops the milliseconds, which explains a difference of up to a second. Day
    // number and time taken from two readings would be about 3661 s apart and fail.
    EXPECT_NEAR(dayNumber, 45657 + seconds / 86400.0, 1.0 / 86400);  // tolerance in days: one second
    // Fails if one reading were used for neighbouring lines.
    EXPECT_NE(time, previousTime);
    previousTime = time;
  }
}

// What a six-decimal text of the value reads back as (the C library's conversion in
// the C locale).
long double RoundedToSixDecimals(long double value) {
  // to_chars writes no terminating NUL but returns the end of its text; the NUL goes there, and
  // the range passed leaves one character free for it.
  char text[64];
  *std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6).ptr = '\0';
  return std::strtold(text, nullptr);
}

TEST_F(TrackWriteTest, an_outline_reads_back_rounded_to_six_decimals_with_its_codes) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<long double> latitude(-90, 90), longitude(-180, 180);
  geo::tEarthShape outline;
  // Indices 3, 10, 17 and so on get code 1. Values in braces are evaluated from left to right, so
  // latitude draws from the generator before longitude.
  for (int i = 0; i < 5000; ++i) outline.push_back({latitude(random), longitude(random), i % 7 == 3 ? 1.0 : 0.0});
  // Both values round to zero at six decimals, one of them from below.
  outline.push_back({1e-7L, -0.0000004L, 1});
  // 0.0078125 lies midway between 0.007812 and 0.007813, and 0.0234375 between 0.023437 and
  // 0.023438; the writer has to round to the same side as to_chars.
  outline.push_back({0.0078125L, 0.0234375L, 1});  // exact ties at the sixth decimal
  outline.push_back(geo::kTerminator);
  Write(outline);
  const std::optional<geo::Track> track = trackfile::ReadTrack(out_.string());
  ASSERT_TRUE(track);
  const geo::tEarthShape& read = track->Points;
  // The terminator is not written, so one element fewer comes back.
  ASSERT_EQ(read.size(), outline.size() - 1);
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    // Exact equality is right here, because both sides convert the same six-decimal text to a
    // number.
    ASSERT_EQ(read[i].Lat, RoundedToSixDecimals(outline[i].Lat)) << i;
    ASSERT_EQ(read[i].Lon, RoundedToSixDecimals(outline[i].Lon)) << i;
    ASSERT_EQ(read[i].Code, outline[i].Code) << i;
  }
}

// A corridor whose ring has no area once its points are rounded to six decimals is
// refused before the file is touched; a width of 0 asks for the track itself and passes.
TEST_F(TrackWriteTest, a_corridor_without_area_at_six_decimals_is_refused) {
  const geo::GeoRing square{{46.5L, 7.5L, 0}, {46.5L, 7.5001L, 0}, {46.5001L, 7.5001L, 0}, {46.5001L, 7.5L, 0}};
  // 46.50000004 rounds to 46.500000, so the upper edge falls onto the lower one.
  const geo::GeoRing sliver{{46.5L, 7.5L, 0}, {46.5L, 7.5001L, 0}, {46.50000004L, 7.5001L, 0}, {46.50000004L, 7.5L, 0}};
  const geo::GeoRing onALine{{46.5L, 7.5L, 0}, {46.5001L, 7.5001L, 0}, {46.5002L, 7.5002L, 0}};
  // Really 0.0001 degrees wide; taken as plain numbers, its longitudes would lie almost 360
  // degrees apart.
  const geo::GeoRing over180{
      {10, 179.99995L, 0}, {10, -179.99995L, 0}, {10.0001L, -179.99995L, 0}, {10.0001L, 179.99995L, 0}};
  const geo::GeoRing onALineOver180{{10, 179.9999L, 0}, {10, -179.9999L, 0}, {10, 179.99995L, 0}};
  // All twelve points share one latitude and would form a straight line in plain coordinates, yet
  // the ring encloses the pole and has to pass.
  geo::GeoRing roundThePole;
  for (int lon = -180; lon < 180; lon += 30) roundThePole.push_back({89.9L, lon, 0});
  struct Case {
    const char* what;
    std::vector<geo::GeoRing> rings;
    double width;
    bool refused;
  };
  const Case cases[] = {
      {"a square", {square}, 25, false},
      {"a sliver that rounds onto one line", {sliver}, 25, true},
      {"points on one line", {onALine}, 25, true},
      {"two points", {{square[0], square[1]}}, 25, true},
      {"a sound ring and a sliver", {square, sliver}, 25, true},
      {"a square over the 180th meridian", {over180}, 25, false},
      {"points on one line over the 180th meridian", {onALineOver180}, 25, true},
      {"a ring round the pole", {roundThePole}, 25, false},
      {"the track itself at width 0", {onALine}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so that a refused corridor can be seen to leave the file alone.
    WriteBytes(out_, "earlier");
    geo::Corridor corridor{{c.width, geo::EndShape::Flat, false, false}, {}};
    // Each ring becomes a part of its own; one ring without area is enough to refuse the whole
    // corridor.
    for (const geo::GeoRing& ring : c.rings) corridor.Parts.push_back({ring, {}, 0});
    const auto write = [&] {
      trackfile::WriteCorridor(out_.string(), corridor, trackfile::kWgs84Datum, kPointSlashColon,
                               platform::FixedClock(kMorning));
    };
    if (c.refused) {
      EXPECT_THROW(write(), errors::Error);
      EXPECT_EQ(ReadBytes(out_), "earlier");
    } else {
      EXPECT_NO_THROW(write());
    }
  }
}

TEST_F(TrackWriteTest, names_with_blanks_and_non_ascii_letters_are_written) {
  const std::string name = (folder_.Path() / "Couloir de l’Île – Köln.plt").string();
  trackfile::WriteCorridorFile(name, Outline({{1, 2, 0}}), kPointSlashColon, platform::FixedClock(kMorning));
  EXPECT_EQ(Lines(ReadBytes(platform::PathFromUtf8(name))).size(), 7u);
}

class TrackWriteFailureTest : public TrackWriteTest {
 protected:
  // Expects an InOutError with this code. Another type of exception is not caught and fails the
  // test by itself.
  void ExpectWriteFails(const std::filesystem::path& target, int code) {
    try {
      trackfile::WriteCorridorFile(target.string(), Outline({{1, 2, 0}}), kPointSlashColon,
                                   platform::FixedClock(kMorning));
      ADD_FAILURE() << "no error";
    } catch (const errors::InOutError& error) {
      EXPECT_EQ(error.Code(), code);
    }
  }
};

TEST_F(TrackWriteFailureTest, a_missing_folder_is_an_invalid_filename) {
  ExpectWriteFails(folder_.Path() / "no such folder" / "out.plt", errors::InOutError::kInvalidFilename);
  // Neither the missing folder nor a temporary file may be left behind.
  EXPECT_TRUE(NamesIn(folder_.Path()).empty());
}

TEST_F(TrackWriteFailureTest, a_folder_in_place_of_the_file_is_access_denied) {
  std::filesystem::create_directory(out_);
  ExpectWriteFails(out_, errors::InOutError::kAccessDenied);
  EXPECT_TRUE(std::filesystem::is_empty(out_));
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"out.plt"});
}

TEST_F(TrackWriteFailureTest, a_read_only_file_is_access_denied_and_kept) {
  WriteBytes(out_, "earlier corridor\r\n");
  // On POSIX, renaming over a file needs write permission for the folder, not for the file. A
  // writer that replaces files this way would get past the read-only mark unless it looked at it.
  std::filesystem::permissions(
      out_,
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove);
  ExpectWriteFails(out_, errors::InOutError::kAccessDenied);
  EXPECT_EQ(ReadBytes(out_), "earlier corridor\r\n");
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"out.plt"});
}

TEST_F(TrackWriteFailureTest, a_name_with_a_nul_inside_is_an_invalid_filename) {
  WriteBytes(out_, "earlier corridor\r\n");
  // Cut at the NUL, the name would be that of the existing out.plt, which must stay untouched.
  ExpectWriteFails(out_.string() + std::string(1, '\0') + ".tmp", errors::InOutError::kInvalidFilename);
  EXPECT_EQ(ReadBytes(out_), "earlier corridor\r\n");
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"out.plt"});
}

TEST_F(TrackWriteFailureTest, an_existing_file_is_replaced_whole) {
  // Far longer than the new content, so old bytes left at the end would change the line count.
  WriteBytes(out_, std::string(1 << 20, 'x'));
  trackfile::WriteCorridorFile(out_.string(), Outline({{1, 2, 0}}), kPointSlashColon, platform::FixedClock(kMorning));
  EXPECT_EQ(Lines(ReadBytes(out_)).size(), 7u);
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"out.plt"});
}

#ifndef _WIN32
// Files of this process may not grow beyond `bytes` while it lives: a write past the
// limit fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write return an error.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. An unprivileged process could not raise the hard limit again
    // afterwards.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes first and the signal handler second, so there is no moment with the limit in
  // force and the signal deadly.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler a second time, perhaps while the first object
  // still needs them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(TrackWriteFailureTest, a_full_disk_keeps_the_earlier_file_whole) {
  const std::string earlier = ReadBytes(BRELLUM_TEST_DATA "/trackfile/small_corridor.plt");
  WriteBytes(out_, earlier);
  // At 71 bytes a line the points take about 7 MB, well past the limit of 1 MiB, so the write
  // fails midway and not at the start.
  const geo::tEarthShape outline = Outline(geo::tEarthShape(100000, geo::tGeoPoint{45, 7, 0}));
  try {
    // Lives only within the try block: it is gone before the handler runs, and the checks below
    // work without a limit.
    const FileSizeLimit limit(1 << 20);
    trackfile::WriteCorridorFile(out_.string(), outline, kPointSlashColon, platform::FixedClock(kMorning));
    ADD_FAILURE() << "no error";
  } catch (const errors::InOutError& error) {
    EXPECT_EQ(error.Code(), errors::InOutError::kDiskFull);
    EXPECT_EQ(error.what(), std::string("'").append(out_.string()).append("': Disk full"));
  }
  // The old file has to survive whole, and the listing shows that no partly written file remains
  // beside it.
  EXPECT_EQ(ReadBytes(out_), earlier);
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"out.plt"});
}
#endif

}  // namespace
}  // namespace brellum
