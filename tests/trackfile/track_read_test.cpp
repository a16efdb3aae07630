/*
 * Checks how track files are read, by writing chosen bytes to a file in a temporary folder and
 * passing its name to the reader. The fixture's Read does this for tests that need only the bytes,
 * and an Arrays filled with marks shows what the reader touched. A read ends in one of three ways:
 * true with points and last index set, false when the first line is not a track header, or an
 * exception, after which earlier points may be stored but the index keeps its old value.
 * ConversionMessage and Where together let a test compare the whole error text, line number
 * included.
 */
#include <gtest/gtest.h>

#include <optional>

#include <random>
#include <thread>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "platform/path_text.h"
#include "platform/file_system.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace brellum {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// Lines 2 to 6 as a track file from another program holds them.
const std::string kHeader =
    "OziExplorer Track Point File Version 2.1\r\n"
    "WGS 84\r\n"
    "Altitude is in Feet\r\n"
    "Reserved 3\r\n"
    "0,2,255,A track,0,0,2,8421376\r\n"
    "3\r\n";

// The array and index as a caller of ReadTrackFile holds them before a read, with marks
// to see changes.
struct Arrays {
  // 9999 marked elements leave room to look past the points a short file stores: an element that
  // still equals 7, 7, 7 was not written.
  geo::tEarthShape points = geo::tEarthShape(9999, geo::tGeoPoint{7, 7, 7});
  // No test file here ends at index 42, so this value after a read means the index was not set.
  std::int32_t lastPointIndex = 42;
  std::string datum = "unread";
};

// Fixture with one temporary folder; the reader's input and the expected error text are both built
// from the same path in it.
class TrackReadTest : public ::testing::Test {
 protected:
  // Reads `bytes` as a track file into `track`.
  bool Read(const std::string& bytes, Arrays& track) {
    // The name is fixed, so a second call in the same test overwrites the first file, and Where
    // can name it without being told.
    const auto file = folder_.Path() / "in.plt";
    WriteBytes(file, bytes);
    return trackfile::ReadTrackFile(file.string(), track.points, track.lastPointIndex, track.datum);
  }
  // The conversion error's message for reading `bytes`, or "" when reading succeeds.
  std::string ConversionMessage(const std::string& bytes, Arrays& track) {
    // Only a ConversionError is caught; any other exception reaches the test. A file refused by
    // its header also gives "", because the result of Read is dropped here.
    try {
      Read(bytes, track);
    } catch (const errors::ConversionError& error) {
      // what() is a C string, so a text with a NUL inside arrives here cut at that NUL.
      return error.what();
    }
    return "";
  }
  // How a reading error names its place in the file that Read writes.
  std::string Where(int line, const std::string& field) const {
    return "'" + (folder_.Path() / "in.plt").string() + "', line " + std::to_string(line) + ", " + field + ": ";
  }
  TempFolder folder_;
};

TEST_F(TrackReadTest, header_test_compares_first_18_characters_trimmed_of_control_characters) {
  // "OziExplorer Track" has 17 characters, so the 18th decides. A blank, NUL or 0x1F there is
  // trimmed away, while the "s" of "Tracks" stays and fails. One leading blank still fits into the
  // 18, but two push the "k" out and leave "OziExplorer Trac". Only one byte-order mark is
  // skipped; a second counts as text.
  const struct {
    std::string firstLine;
    bool passes;
  } cases[] = {
      {"OziExplorer Track Point File Version 2.1", true},
      {"OziExplorer Track", true},
      {" OziExplorer Track Point File", true},
      {"\tOziExplorer Track", true},
      {std::string("OziExplorer Track\0Point", 23), true},
      {"OziExplorer Track\x1Fwhatever", true},
      {"OziExplorer Tracks", false},
      {"oziexplorer track point file", false},
      {"OziExplorer TRACK Point File", false},
      {"  OziExplorer Track", false},
      {"\xEF\xBB\xBFOziExplorer Track Point File Version 2.1", true},  // the mark is skipped
      {"\xEF\xBB\xBF\xEF\xBB\xBFOziExplorer Track", false},
      {"OziExplorer Trac", false},
      {"OziExplorer Waypoint File Version 1.1", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstLine);
    Arrays track;
    const Arrays before = track;
    EXPECT_EQ(Read(c.firstLine + "\r\nWGS 84\r\n\r\n\r\n\r\n1\r\n10,20,1\r\n", track), c.passes);
    if (c.passes) {
      EXPECT_EQ(track.lastPointIndex, 0);
      EXPECT_EQ(track.points[0], (geo::tGeoPoint{10, 20, 1}));
    } else {
      EXPECT_EQ(track.lastPointIndex, before.lastPointIndex);
      EXPECT_EQ(track.points, before.points);
    }
  }
}

TEST_F(TrackReadTest, files_without_point_lines_read_as_no_points) {
  // The header test needs only the first line: the remaining header lines may be missing. A file
  // that starts with code 26 has an empty text and fails just as the empty file does.
  const struct {
    std::string bytes;
    bool passes;
  } cases[] = {
      {"", false},
      {"\x1A"
       "OziExplorer Track\r\n",
       false},
      {"OziExplorer Track", true},
      {"OziExplorer Track\r\n", true},
      {"OziExplorer Track\r\nWGS 84\r\n", true},
      {kHeader, true},
      {kHeader + "\x1A", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Arrays track;
    EXPECT_EQ(Read(c.bytes, track), c.passes);
    // No points means last index -1, which differs from a refused file, where the index stays at
    // 42.
    EXPECT_EQ(track.lastPointIndex, c.passes ? -1 : 42);
    EXPECT_EQ(track.points[0], (geo::tGeoPoint{7, 7, 7}));
  }
}

TEST_F(TrackReadTest, header_lines_2_to_6_are_not_looked_at) {
  Arrays track;
  // The unknown datum, the bytes that are not UTF-8 and the count that is no number must not
  // matter: how many points there are follows from the point lines alone.
  ASSERT_TRUE(
      Read("OziExplorer Track Point File Version 2.1\r\nOrdnance Survey Great Britain\r\n"
           "\xC4h\xF6he in Fu\xDF\r\n1,2,3\r\n0,2,255,Caf\xE9 \x80\xFF,1,2,3\r\nnot a count\r\n"
           "51.5,-0.12,0\r\n",
           track));
  EXPECT_EQ(track.lastPointIndex, 0);
  EXPECT_EQ(track.points[0], (geo::tGeoPoint{51.5L, -0.12L, 0}));
}

TEST_F(TrackReadTest, lines_end_at_cr_crlf_or_lf_and_the_last_needs_no_line_end) {
  const char* const lineEnds[] = {"\r\n", "\r", "\n"};
  for (const char* lineEnd : lineEnds) {
    for (const bool lastLineEnded : {true, false}) {
      // kHeader has fixed CR LF ends, so the header is built anew here. Each line end goes in
      // front of the next line, which leaves the last line open unless lastLineEnded adds one.
      std::string bytes = "OziExplorer Track Point File Version 2.1";
      for (const char* line :
           {"WGS 84", "Altitude is in Feet", "Reserved 3", "0,2,255,x,0,0,2,1", "2", "1.5,2.5,1,0", "-3.25,4e1,0"})
        bytes += std::string(lineEnd) + line;
      if (lastLineEnded) bytes += lineEnd;
      SCOPED_TRACE(::testing::PrintToString(bytes));
      Arrays track;
      ASSERT_TRUE(Read(bytes, track));
      EXPECT_EQ(track.lastPointIndex, 1);
      EXPECT_EQ(track.points[0], (geo::tGeoPoint{1.5L, 2.5L, 1}));
      EXPECT_EQ(track.points[1], (geo::tGeoPoint{-3.25L, 40, 0}));
    }
  }
}

TEST_F(TrackReadTest, code_26_ends_the_text) {
  // The literals are split after \x1A where a digit follows, because a hex escape takes in every
  // hex digit after it and "\x1A5" would be one escape.
  for (const std::string tail : {"\x1A", "\x1A\r\n", "\x1Agarbage\r\n5,6,0\r\n",
                                 "\r\n\x1A"
                                 "5,6,0\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(tail));
    Arrays track;
    ASSERT_TRUE(Read(kHeader + "1,2,0" + tail, track));
    EXPECT_EQ(track.lastPointIndex, 0);
    // The second element keeps its mark: neither the garbage nor the point 5,6,0 behind code 26
    // was read as a line.
    EXPECT_EQ(track.points[1], (geo::tGeoPoint{7, 7, 7}));
  }
}

TEST_F(TrackReadTest, point_lines_split_at_the_first_two_commas_and_take_one_code_character) {
  // Blanks around a number are allowed, and the limits 90 and 360 belong to the valid range. The
  // code is the single character after the second comma: "10" gives 1, "." gives 0, and whatever
  // follows is ignored, bytes that are not UTF-8 included. "52,5,4,25,0" therefore reads as
  // latitude 52, longitude 5, code 4.
  const struct {
    std::string line;
    geo::tGeoPoint point;
  } cases[] = {
      {"52.5,4.25,1", {52.5L, 4.25L, 1}},
      {"52.5,4.25,10,-777,45366.5,x", {52.5L, 4.25L, 1}},
      {"52.5,4.25,0, -777.0,45366.5000000, 2024-03-15, 12:00:00", {52.5L, 4.25L, 0}},
      {" 52.5 ,+4.25e0 ,.", {52.5L, 4.25L, 0}},
      {"90,-360,5", {90, -360, 5}},
      {"-90,360,5", {-90, 360, 5}},
      {"52,5,4,25,0", {52, 5, 4}},  // decimal commas are field separators
      {"52.1234567,4.1234567,0", {52.1234567L, 4.1234567L, 0}},
      {"52.5,4.25,0,\xE9t\xE9 \x80\xFF,\x01\x02", {52.5L, 4.25L, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Arrays track;
    ASSERT_TRUE(Read(kHeader + c.line + "\r\n", track));
    EXPECT_EQ(track.lastPointIndex, 0);
    EXPECT_EQ(track.points[0], c.point);
  }
}

TEST_F(TrackReadTest, a_field_that_does_not_convert_names_its_text) {
  const struct {
    // A field ends at its comma, so a missing comma leaves the text empty: "52.5;4.25;0" has no
    // latitude. The code of "52.5,4.25, 1" is the blank alone, which does not convert. A tab is
    // not skipped as a blank is, and 1e5000 is too large for the number type.
    std::string line;
    std::string field, text;
  } cases[] = {
      {"52.5,4.25", "longitude", ""},  // two fields: the longitude has no comma after it
      {"52.5,4.25,", "code", ""},
      {"52.5,4.25, 1", "code", " "},
      {"52.5;4.25;0", "latitude", ""},
      {"abc,4.25,0", "latitude", "abc"},
      {"52.5,4.2.5,0", "longitude", "4.2.5"},
      {"52.5,4.25,x", "code", "x"},
      {"1e5000,0,0", "latitude", "1e5000"},
      {"52.5,\t4.25,0", "longitude", "\t4.25"},
      {"52.5\xB0,4,0", "latitude", "52.5\xB0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    Arrays track;
    EXPECT_EQ(ConversionMessage(kHeader + "1,2,0\r\n" + c.line + "\r\n", track),
              Where(8, c.field) + "'" + c.text + "' is not a valid floating point value");
  }
}

TEST_F(TrackReadTest, a_nul_byte_in_a_field_fails_to_convert) {
  // The length 9 is given because a literal with a NUL would otherwise end there: 5, NUL, 2,
  // comma, 4, comma, 0, CR, LF. The split keeps "\0" and "2" from forming one octal escape.
  Arrays track;
  // The message is a C string: it ends at the NUL.
  EXPECT_EQ(ConversionMessage(kHeader + std::string("5\0"
                                                    "2,4,0\r\n",
                                                    9),
                              track),
            Where(7, "latitude") + "'5");
  EXPECT_EQ(track.lastPointIndex, 42);
}

TEST_F(TrackReadTest, a_conversion_error_keeps_earlier_points_and_the_last_index) {
  Arrays track;
  EXPECT_EQ(ConversionMessage(kHeader + "1,2,0\r\n3,4,1\r\n\r\n5,6,0\r\n", track),
            Where(9, "latitude") + "'' is not a valid floating point value");
  EXPECT_EQ(track.points[0], (geo::tGeoPoint{1, 2, 0}));
  EXPECT_EQ(track.points[1], (geo::tGeoPoint{3, 4, 1}));
  EXPECT_EQ(track.points[2], (geo::tGeoPoint{7, 7, 7}));
  // Points are stored as they are read, but the index is set only after the whole file has been
  // read, so a caller can tell a failed read by its old index.
  EXPECT_EQ(track.lastPointIndex, 42);
}

TEST_F(TrackReadTest, the_array_grows_when_the_file_has_more_points_than_it_holds) {
  std::string bytes = kHeader;
  constexpr int kPoints = 12345;
  // The remainders keep the values in range: latitudes run from 0.5 to 89.5 and longitudes from 0
  // to -359.
  for (int i = 0; i < kPoints; ++i) bytes += std::to_string(i % 90) + ".5,-" + std::to_string(i % 360) + ",0\r\n";
  // Growth must work from an empty array, where doubling the size would stay at 0, as well as from
  // a filled one.
  for (const std::size_t initialSize : {std::size_t{0}, std::size_t{9999}}) {
    Arrays track;
    track.points.resize(initialSize);
    ASSERT_TRUE(Read(bytes, track));
    EXPECT_EQ(track.lastPointIndex, kPoints - 1);
    // The array may be larger than the number of points; the last index, not the size, says how
    // many are valid.
    ASSERT_GE(track.points.size(), std::size_t{kPoints});
    for (int i = 0; i < kPoints; i += 1234)
      EXPECT_EQ(track.points[i], (geo::tGeoPoint{i % 90 + 0.5L, -static_cast<long double>(i % 360), 0}));
    // Index 12344 holds 14.5, -104: 12344 % 90 is 14 and 12344 % 360 is 104. The loop's steps of
    // 1234 miss this last point.
    EXPECT_EQ(track.points[kPoints - 1], (geo::tGeoPoint{(kPoints - 1) % 90 + 0.5L, -((kPoints - 1) % 360), 0}));
  }
}

TEST_F(TrackReadTest, a_line_of_a_megabyte_is_read_whole) {
  const std::string longTail(1 << 20, 'x');
  const std::string longNumber(1 << 20, '9');
  Arrays track;
  ASSERT_TRUE(Read(kHeader + "52.5,4.25,0," + longTail + "\r\n1,2,0\r\n", track));
  EXPECT_EQ(track.lastPointIndex, 1);
  EXPECT_EQ(track.points[1], (geo::tGeoPoint{1, 2, 0}));
  // The number overflows, and the message still has to carry all 1048576 digits.
  EXPECT_EQ(ConversionMessage(kHeader + longNumber + ",4,0\r\n", track),
            Where(7, "latitude") + "'" + longNumber + "' is not a valid floating point value");
}

TEST_F(TrackReadTest, a_cr_lf_split_between_read_blocks_is_one_line_end) {
  constexpr std::size_t kBlock = 1 << 20;  // the reader's block size
  // Moves the CR byte by byte across the block border. At kBlock - 1 it is the last byte of the
  // first block and the LF the first of the second; the other positions keep the pair together on
  // either side.
  for (std::size_t crAt = kBlock - 2; crAt <= kBlock + 1; ++crAt) {
    std::string bytes = kHeader + "1,2,0,";
    // Padding goes into the ignored tail of the first point line until its length is crAt, so the
    // CR lands at exactly that offset.
    bytes.append(crAt - bytes.size(), 'x');
    bytes += "\r\n3,4,0\r\n";
    Arrays track;
    // Were the pair taken as two line ends, an empty line would stand between the points and the
    // read would throw.
    ASSERT_TRUE(Read(bytes, track)) << crAt;
    EXPECT_EQ(track.lastPointIndex, 1) << crAt;
    EXPECT_EQ(track.points[1], (geo::tGeoPoint{3, 4, 0})) << crAt;
  }
}

TEST_F(TrackReadTest, binary_junk_is_not_a_track_file_or_fails_to_convert) {
  // The fixed seed gives the same junk on every run, as the standard defines this generator's
  // sequence.
  std::mt19937 random(2024);
  std::string junk(1 << 16, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  // Rules out a chance match with the header: 0xFF is neither trimmed nor the start of a
  // byte-order mark.
  junk[0] = '\xFF';
  Arrays track;
  EXPECT_FALSE(Read(junk, track));
  EXPECT_EQ(track.lastPointIndex, 42);
  EXPECT_THROW(Read(kHeader + junk, track), errors::ConversionError);
  EXPECT_EQ(track.lastPointIndex, 42);
}

TEST_F(TrackReadTest, a_truncated_file_reads_its_whole_lines_or_fails_to_convert) {
  const std::string whole = kHeader + "52.5,4.25,1,-777,45366.5\r\n-33.75,151.125,0\r\n";
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    const std::string cut = whole.substr(0, length);
    SCOPED_TRACE(::testing::PrintToString(cut));
    Arrays track;
    try {
      const bool read = Read(cut, track);
      // 17 characters, "OziExplorer Track", are the shortest text that passes the header test.
      EXPECT_EQ(read, length >= 17);
      if (!read) continue;
      const std::size_t pointsStart = kHeader.size();
      // Cuts within the header give -1. A cut after the first code gives 0, and the second point
      // counts once its code is there, which is two bytes before the end, as the last CR LF is not
      // needed.
      EXPECT_EQ(track.lastPointIndex, length <= pointsStart ? -1 : length < whole.size() - 2 ? 0 : 1);
    } catch (const errors::ConversionError&) {
      EXPECT_GT(length, kHeader.size());  // a point line cut before its code
      EXPECT_EQ(track.lastPointIndex, 42);
    }
  }
}

TEST_F(TrackReadTest, a_track_is_read_whole_with_its_segments_datum_and_source) {
  const auto file = folder_.Path() / "in.plt";
  // The count says 4 although five points follow, and all five are expected.
  WriteBytes(file,
             "OziExplorer Track Point File Version 2.1\r\nEuropean 1950\r\nA\r\nB\r\nC\r\n4\r\n"
             "1,2,0\r\n1,3,0\r\n5,6,1\r\n5,7,0\r\n5,8,0\r\n");
  const std::optional<brellum::geo::Track> track = trackfile::ReadTrack(file.string());
  ASSERT_TRUE(track);
  EXPECT_EQ(track->Datum, "European 1950");
  EXPECT_EQ(track->Source, file.string());
  ASSERT_EQ(track->Points.size(), 5u);
  const auto segments = track->Segments();
  // The point with code 1 starts a new segment and belongs to it: codes 0, 0, 1, 0, 0 split into
  // two and three points.
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].size(), 2u);
  EXPECT_EQ(segments[1].size(), 3u);
  EXPECT_EQ(segments[1].front().Lon, 6);

  WriteBytes(file, "Not a track\r\n");
  EXPECT_FALSE(trackfile::ReadTrack(file.string()));
}

TEST_F(TrackReadTest, names_with_blanks_and_non_ascii_letters_are_read) {
  const std::string name = (folder_.Path() / "Tour de l’Île – Köln.plt").string();
  // The reader gets the same UTF-8 text that PathFromUtf8 turns into a path here, so both must
  // arrive at one file.
  WriteBytes(platform::PathFromUtf8(name), kHeader + "1,2,0\r\n");
  Arrays track;
  ASSERT_TRUE(trackfile::ReadTrackFile(name, track.points, track.lastPointIndex, track.datum));
  EXPECT_EQ(track.lastPointIndex, 0);
}

TEST_F(TrackReadTest, failing_to_open_raises_the_input_output_error_of_its_cause) {
  std::filesystem::create_directory(folder_.Path() / "folder.plt");
  // No in.plt is written in this test. If the name with the NUL were cut there, the error would be
  // 2 for a missing file instead of 3.
  const struct {
    std::string name;
    int code;
    std::string message;
  } cases[] = {
      {(folder_.Path() / "missing.plt").string(), 2, "File not found"},
      {(folder_.Path() / "no folder" / "in.plt").string(), 3, "Invalid filename"},
      {(folder_.Path() / "folder.plt").string(), 5, "File access denied"},
      {(folder_.Path() / "in.plt").string() + std::string(1, '\0') + "x", 3, "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrays track;
    try {
      trackfile::ReadTrackFile(c.name, track.points, track.lastPointIndex, track.datum);
      ADD_FAILURE() << "no error";
    } catch (const errors::InOutError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_STREQ(error.what(), ("'" + c.name + "': " + c.message).c_str());  // a NUL ends both
    }
    EXPECT_EQ(track.lastPointIndex, 42);
  }
}

// Files as editors and copies leave them.
TEST_F(TrackReadTest, awkward_but_sound_files_read_their_points) {
  const std::string points = "1,2,0\r\n3,4,1\r\n";
  // Blank lines are tolerated only after the last point, and CR CR LF counts as a single line end;
  // as two, it would put an empty line between the points.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + kHeader + points},
      {"empty line after the last point", kHeader + points + "\r\n"},
      {"several empty and blank lines after the last point", kHeader + points + "\r\n \r\n\t\n\r\n"},
      {"empty lines, then code 26", kHeader + points +
                                        "\r\n\r\n\x1A"
                                        "5,6,0\r\n"},
      {"CR CR LF line ends",
       "OziExplorer Track Point File Version 2.1\r\r\nWGS 84\r\r\nAltitude is in Feet\r\r\n"
       "Reserved 3\r\r\n0,2,255,x,0,0,2,1\r\r\n2\r\r\n1,2,0\r\r\n3,4,1\r\r\n"},
      {"CR CR LF, last line unended", "OziExplorer Track\r\r\nWGS 84\r\r\n\r\r\n\r\r\n\r\r\n2\r\r\n1,2,0\r\r\n3,4,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Arrays track;
    ASSERT_TRUE(Read(c.bytes, track));
    EXPECT_EQ(track.lastPointIndex, 1);
    EXPECT_EQ(track.points[0], (geo::tGeoPoint{1, 2, 0}));
    EXPECT_EQ(track.points[1], (geo::tGeoPoint{3, 4, 1}));
  }
}

// Every reading error says where: the file, the line and the field.
TEST_F(TrackReadTest, reading_errors_name_file_line_and_field) {
  // The range limits have a message of their own, apart from failed conversions. Among several
  // blank lines the first is named, and its text is given as '' even when it holds a blank.
  const struct {
    const char* what;
    std::string points;
    std::string message;  // after the place
    std::string place;    // line and field
  } cases[] = {
      {"columns swapped", "-33.86,151.2,0\r\n151.2,-33.86,0\r\n", "'151.2' is outside -90 to 90 degrees", "8 latitude"},
      {"latitude beyond the south pole", "-90.000001,0,0\r\n", "'-90.000001' is outside -90 to 90 degrees",
       "7 latitude"},
      {"longitude beyond a turn", "10,360.5,0\r\n", "'360.5' is outside -360 to 360 degrees", "7 longitude"},
      {"empty line among points", "1,2,0\r\n\r\n3,4,0\r\n", "'' is not a valid floating point value", "8 latitude"},
      {"blank lines among points", "1,2,0\r\n \r\n\r\n3,4,0\r\n", "'' is not a valid floating point value",
       "8 latitude"},
      {"CR CR without LF is an empty line", "1,2,0\r\r3,4,0\r\n", "'' is not a valid floating point value",
       "8 latitude"},
      {"bad code", "1,2,0\r\n3,4,0\r\n5,6,y\r\n", "'y' is not a valid floating point value", "9 code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Arrays track;
    // Splits the place at its blank: "8 latitude" becomes line "8" and field "latitude".
    const std::string line = c.place.substr(0, c.place.find(' ')), field = c.place.substr(c.place.find(' ') + 1);
    try {
      Read(kHeader + c.points, track);
      ADD_FAILURE() << "no error";
    } catch (const errors::Error& error) {
      EXPECT_EQ(error.what(), Where(std::stoi(line), field) + c.message);
    }
    EXPECT_EQ(track.lastPointIndex, 42);
  }
}

TEST_F(TrackReadTest, a_first_line_longer_than_64_KiB_fails_the_header_test) {
  // The limit itself still passes: 65536 characters are accepted, 65537 are not.
  for (const std::size_t length : {std::size_t{64} << 10, (std::size_t{64} << 10) + 1, std::size_t{3} << 20}) {
    SCOPED_TRACE(length);
    std::string firstLine = "OziExplorer Track Point File Version 2.1 ";
    // The line keeps its valid beginning and grows only by x, so nothing but the length can make
    // it fail.
    firstLine.resize(length, 'x');
    Arrays track;
    EXPECT_EQ(Read(firstLine + "\r\nWGS 84\r\n\r\n\r\n\r\n1\r\n1,2,0\r\n", track), length <= (64u << 10));
  }
}

#ifndef _WIN32
// A header without a line end, followed by an endless stream: a reader that looked for
// the line's end would never return.
TEST_F(TrackReadTest, an_endless_first_line_is_refused_without_reading_on) {
  const std::filesystem::path fifo = folder_.Path() / "endless.plt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // When the reader closes its end, the next write raises SIGPIPE, which would end the test
  // process. Ignored, it makes write fail instead, and the writer's loop stops.
  std::signal(SIGPIPE, SIG_IGN);
  // The writer needs its own thread, as opening one end of a FIFO blocks until the other end is
  // opened too.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    const std::string header = "OziExplorer Track Point File Version 2.1 ";
    const std::string more(1 << 16, 'x');
    bool open = ::write(fd, header.data(), header.size()) > 0;
    while (open) open = ::write(fd, more.data(), more.size()) > 0;
    ::close(fd);
  });
  Arrays track;
  EXPECT_FALSE(trackfile::ReadTrackFile(fifo.string(), track.points, track.lastPointIndex, track.datum));
  // Returns only once the reader has closed the FIFO; until then the writer goes on or waits for
  // room.
  writer.join();
}
#endif

}  // namespace
}  // namespace brellum
