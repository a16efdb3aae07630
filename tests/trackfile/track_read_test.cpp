#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "platform/path_text.h"
#include "platform/file_system.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"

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

// The array and index as the job holds them before a read, with marks to see changes.
struct Track {
  tEarthShape points = tEarthShape(9999, tGeoPoint{7, 7, 7});
  std::int32_t lastPointIndex = 42;
};

class TrackReadTest : public ::testing::Test {
 protected:
  // Reads `bytes` as a track file into `track`.
  bool Read(const std::string& bytes, Track& track) {
    const auto file = folder_.Path() / "in.plt";
    WriteBytes(file, bytes);
    return ReadTrackFile(file.string(), track.points, track.lastPointIndex);
  }
  // The conversion error's message for reading `bytes`, or "" when reading succeeds.
  std::string ConversionMessage(const std::string& bytes, Track& track) {
    try {
      Read(bytes, track);
    } catch (const ConversionError& error) {
      return error.what();
    }
    return "";
  }
  TempFolder folder_;
};

TEST_F(TrackReadTest, header_test_compares_first_18_characters_trimmed_of_control_characters) {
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
      {"\xEF\xBB\xBFOziExplorer Track Point File Version 2.1", false},
      {"OziExplorer Trac", false},
      {"OziExplorer Waypoint File Version 1.1", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstLine);
    Track track;
    const Track before = track;
    EXPECT_EQ(Read(c.firstLine + "\r\nWGS 84\r\n\r\n\r\n\r\n1\r\n10,20,1\r\n", track), c.passes);
    if (c.passes) {
      EXPECT_EQ(track.lastPointIndex, 0);
      EXPECT_EQ(track.points[0], (tGeoPoint{10, 20, 1}));
    } else {
      EXPECT_EQ(track.lastPointIndex, before.lastPointIndex);
      EXPECT_EQ(track.points, before.points);
    }
  }
}

TEST_F(TrackReadTest, files_without_point_lines_read_as_no_points) {
  const struct {
    std::string bytes;
    bool passes;
  } cases[] = {
      {"", false},
      {"\x1A" "OziExplorer Track\r\n", false},
      {"OziExplorer Track", true},
      {"OziExplorer Track\r\n", true},
      {"OziExplorer Track\r\nWGS 84\r\n", true},
      {kHeader, true},
      {kHeader + "\x1A", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Track track;
    EXPECT_EQ(Read(c.bytes, track), c.passes);
    EXPECT_EQ(track.lastPointIndex, c.passes ? -1 : 42);
    EXPECT_EQ(track.points[0], (tGeoPoint{7, 7, 7}));
  }
}

TEST_F(TrackReadTest, header_lines_2_to_6_are_not_looked_at) {
  Track track;
  ASSERT_TRUE(Read("OziExplorer Track Point File Version 2.1\r\nOrdnance Survey Great Britain\r\n"
                   "\xC4h\xF6he in Fu\xDF\r\n1,2,3\r\n0,2,255,Caf\xE9 \x80\xFF,1,2,3\r\nnot a count\r\n"
                   "51.5,-0.12,0\r\n",
                   track));
  EXPECT_EQ(track.lastPointIndex, 0);
  EXPECT_EQ(track.points[0], (tGeoPoint{51.5L, -0.12L, 0}));
}

TEST_F(TrackReadTest, lines_end_at_cr_crlf_or_lf_and_the_last_needs_no_line_end) {
  const char* const lineEnds[] = {"\r\n", "\r", "\n"};
  for (const char* lineEnd : lineEnds) {
    for (const bool lastLineEnded : {true, false}) {
      std::string bytes = "OziExplorer Track Point File Version 2.1";
      for (const char* line : {"WGS 84", "Altitude is in Feet", "Reserved 3", "0,2,255,x,0,0,2,1", "2",
                               "1.5,2.5,1,0", "-3.25,4e1,0"})
        bytes += std::string(lineEnd) + line;
      if (lastLineEnded) bytes += lineEnd;
      SCOPED_TRACE(::testing::PrintToString(bytes));
      Track track;
      ASSERT_TRUE(Read(bytes, track));
      EXPECT_EQ(track.lastPointIndex, 1);
      EXPECT_EQ(track.points[0], (tGeoPoint{1.5L, 2.5L, 1}));
      EXPECT_EQ(track.points[1], (tGeoPoint{-3.25L, 40, 0}));
    }
  }
}

TEST_F(TrackReadTest, code_26_ends_the_text) {
  for (const std::string tail : {"\x1A", "\x1A\r\n", "\x1Agarbage\r\n5,6,0\r\n", "\r\n\x1A" "5,6,0\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(tail));
    Track track;
    ASSERT_TRUE(Read(kHeader + "1,2,0" + tail, track));
    EXPECT_EQ(track.lastPointIndex, 0);
    EXPECT_EQ(track.points[1], (tGeoPoint{7, 7, 7}));
  }
}

TEST_F(TrackReadTest, point_lines_split_at_the_first_two_commas_and_take_one_code_character) {
  const struct {
    std::string line;
    tGeoPoint point;
  } cases[] = {
      {"52.5,4.25,1", {52.5L, 4.25L, 1}},
      {"52.5,4.25,10,-777,45366.5,x", {52.5L, 4.25L, 1}},
      {"52.5,4.25,0, -777.0,45366.5000000, 2024-03-15, 12:00:00", {52.5L, 4.25L, 0}},
      {" 52.5 ,+4.25e0 ,.", {52.5L, 4.25L, 0}},
      {"200,-400,5", {200, -400, 5}},  // no range test
      {"52,5,4,25,0", {52, 5, 4}},     // decimal commas are field separators
      {"52.1234567,4.1234567,0", {52.1234567L, 4.1234567L, 0}},
      {"52.5,4.25,0,\xE9t\xE9 \x80\xFF,\x01\x02", {52.5L, 4.25L, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Track track;
    ASSERT_TRUE(Read(kHeader + c.line + "\r\n", track));
    EXPECT_EQ(track.lastPointIndex, 0);
    EXPECT_EQ(track.points[0], c.point);
  }
}

TEST_F(TrackReadTest, a_field_that_does_not_convert_names_its_text) {
  const struct {
    std::string line;
    std::string text;
  } cases[] = {
      {"52.5,4.25", ""},  // two fields: the longitude has no comma after it
      {"52.5,4.25,", ""},
      {"52.5,4.25, 1", " "},
      {"", ""},
      {"52.5;4.25;0", ""},
      {"abc,4.25,0", "abc"},
      {"52.5,4.2.5,0", "4.2.5"},
      {"52.5,4.25,x", "x"},
      {"1e5000,0,0", "1e5000"},
      {"52.5,\t4.25,0", "\t4.25"},
      {"52.5\xB0,4,0", "52.5\xB0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    Track track;
    EXPECT_EQ(ConversionMessage(kHeader + c.line + "\r\n", track),
              "'" + c.text + "' is not a valid floating point value");
  }
}

TEST_F(TrackReadTest, a_nul_byte_in_a_field_fails_to_convert) {
  Track track;
  // The message is a C string: it ends at the NUL.
  EXPECT_EQ(ConversionMessage(kHeader + std::string("5\0" "2,4,0\r\n", 9), track), "'5");
  EXPECT_EQ(track.lastPointIndex, 42);
}

TEST_F(TrackReadTest, a_conversion_error_keeps_earlier_points_and_the_last_index) {
  Track track;
  EXPECT_EQ(ConversionMessage(kHeader + "1,2,0\r\n3,4,1\r\n\r\n5,6,0\r\n", track),
            "'' is not a valid floating point value");
  EXPECT_EQ(track.points[0], (tGeoPoint{1, 2, 0}));
  EXPECT_EQ(track.points[1], (tGeoPoint{3, 4, 1}));
  EXPECT_EQ(track.points[2], (tGeoPoint{7, 7, 7}));
  EXPECT_EQ(track.lastPointIndex, 42);
}

TEST_F(TrackReadTest, the_array_grows_when_the_file_has_more_points_than_it_holds) {
  std::string bytes = kHeader;
  constexpr int kPoints = 12345;
  for (int i = 0; i < kPoints; ++i) bytes += std::to_string(i) + ".5,-" + std::to_string(i) + ",0\r\n";
  for (const std::size_t initialSize : {std::size_t{0}, std::size_t{9999}}) {
    Track track;
    track.points.resize(initialSize);
    ASSERT_TRUE(Read(bytes, track));
    EXPECT_EQ(track.lastPointIndex, kPoints - 1);
    ASSERT_GE(track.points.size(), std::size_t{kPoints});
    for (int i = 0; i < kPoints; i += 1234)
      EXPECT_EQ(track.points[i], (tGeoPoint{i + 0.5L, -static_cast<long double>(i), 0}));
    EXPECT_EQ(track.points[kPoints - 1], (tGeoPoint{kPoints - 0.5L, 1 - kPoints, 0}));
  }
}

TEST_F(TrackReadTest, a_line_of_a_megabyte_is_read_whole) {
  const std::string longTail(1 << 20, 'x');
  const std::string longNumber(1 << 20, '9');
  Track track;
  ASSERT_TRUE(Read(kHeader + "52.5,4.25,0," + longTail + "\r\n1,2,0\r\n", track));
  EXPECT_EQ(track.lastPointIndex, 1);
  EXPECT_EQ(track.points[1], (tGeoPoint{1, 2, 0}));
  EXPECT_EQ(ConversionMessage(kHeader + longNumber + ",4,0\r\n", track),
            "'" + longNumber + "' is not a valid floating point value");
}

TEST_F(TrackReadTest, a_cr_lf_split_between_read_blocks_is_one_line_end) {
  constexpr std::size_t kBlock = 1 << 20;  // the reader's block size
  for (std::size_t crAt = kBlock - 2; crAt <= kBlock + 1; ++crAt) {
    std::string bytes = kHeader + "1,2,0,";
    bytes.append(crAt - bytes.size(), 'x');
    bytes += "\r\n3,4,0\r\n";
    Track track;
    ASSERT_TRUE(Read(bytes, track)) << crAt;
    EXPECT_EQ(track.lastPointIndex, 1) << crAt;
    EXPECT_EQ(track.points[1], (tGeoPoint{3, 4, 0})) << crAt;
  }
}

TEST_F(TrackReadTest, binary_junk_is_not_a_track_file_or_fails_to_convert) {
  std::mt19937 random(2024);
  std::string junk(1 << 16, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  junk[0] = '\xFF';
  Track track;
  EXPECT_FALSE(Read(junk, track));
  EXPECT_EQ(track.lastPointIndex, 42);
  EXPECT_THROW(Read(kHeader + junk, track), ConversionError);
  EXPECT_EQ(track.lastPointIndex, 42);
}

TEST_F(TrackReadTest, a_truncated_file_reads_its_whole_lines_or_fails_to_convert) {
  const std::string whole = kHeader + "52.5,4.25,1,-777,45366.5\r\n-33.75,151.125,0\r\n";
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    const std::string cut = whole.substr(0, length);
    SCOPED_TRACE(::testing::PrintToString(cut));
    Track track;
    try {
      const bool read = Read(cut, track);
      EXPECT_EQ(read, length >= 17);
      if (!read) continue;
      const std::size_t pointsStart = kHeader.size();
      EXPECT_EQ(track.lastPointIndex, length <= pointsStart ? -1 : length < whole.size() - 2 ? 0 : 1);
    } catch (const ConversionError&) {
      EXPECT_GT(length, kHeader.size());  // a point line cut before its code
      EXPECT_EQ(track.lastPointIndex, 42);
    }
  }
}

TEST_F(TrackReadTest, names_with_blanks_and_non_ascii_letters_are_read) {
  const std::string name = (folder_.Path() / "Tour de l’Île – Köln.plt").string();
  WriteBytes(PathFromUtf8(name), kHeader + "1,2,0\r\n");
  Track track;
  ASSERT_TRUE(ReadTrackFile(name, track.points, track.lastPointIndex));
  EXPECT_EQ(track.lastPointIndex, 0);
}

TEST_F(TrackReadTest, failing_to_open_raises_the_input_output_error_of_its_cause) {
  std::filesystem::create_directory(folder_.Path() / "folder.plt");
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
    Track track;
    try {
      ReadTrackFile(c.name, track.points, track.lastPointIndex);
      ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(track.lastPointIndex, 42);
  }
}

}  // namespace
}  // namespace brellum
