// brellum-cli on inputs beyond OziExplorer track files, on one track or route of a file,
// and on widths in other units.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"

namespace brellum {
namespace {

using testing::BrellumCli;
using testing::CliRun;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kFormats = BRELLUM_TEST_DATA "/formats/";

// With the clock fixed, the corridor file of a GPX, KML or route file is the very file
// that its .plt source gives, byte for byte.
TEST_F(BrellumCli, other_formats_give_the_corridor_file_of_their_plt) {
  // An input and the track file whose corridor it has to reproduce.
  struct Case {
    std::string input, plt;
  };
  // The route file and the multi-track KML are both held against mtk-multi-cut.plt, so they also
  // have to agree with each other.
  const Case cases[] = {{"bike-nyc-300.gpx", "bike-nyc-300.plt"},
                        {"bike-nyc-300-utf16.gpx", "bike-nyc-300.plt"},
                        {"bike-nyc-300-ogr.kml", "bike-nyc-300.plt"},
                        {"mtk-multi-cut.kml", "mtk-multi-cut.plt"},
                        {"mtk-multi-routes.rte", "mtk-multi-cut.plt"}};
  for (const Case& c : cases) {
    // Each input is built both as an outline and as a merged corridor.
    for (const char* merge : {"--extend-ends", "--merge"}) {
      SCOPED_TRACE(c.input + " " + merge);
      // Both names are used again in each round, so the exit codes are asserted: after a failed
      // run, the comparison could be reading files from the round before.
      ASSERT_EQ(Run({"--width", "30", merge, kFormats + c.plt, Name("expected.plt")}).exitCode, 0);
      const CliRun run = Run({"--width", "30", merge, kFormats + c.input, Name("out.plt")});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(ReadBytes(Name("out.plt")), ReadBytes(Name("expected.plt")));
    }
  }
}

// mtk-multi-cut.gpx holds four tracks of 146, 55, 5 and 94 points; only the first is named.
TEST_F(BrellumCli, select_builds_the_corridor_of_one_track_or_route) {
  // A value for --select, and the number of points in the track that it picks.
  struct Case {
    std::string selection;
    std::size_t points;
  };
  // The first track is asked for both by its number and by its name, and has to give the same 146
  // points.
  for (const Case& c : {Case{"1", 146}, Case{"2", 55}, Case{"4", 94}, Case{"track-1", 146}}) {
    SCOPED_TRACE(c.selection);
    const CliRun run = Run({"--width", "30", "--select", c.selection, kFormats + "mtk-multi-cut.gpx", Name("out.plt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The opening parenthesis is part of the text looked for, so that a count of 55 is not found
    // inside one such as 155.
    const std::string read = std::string("(").append(std::to_string(c.points)).append(" track points read)");
    EXPECT_NE(run.out.find(read), std::string::npos) << run.out;
  }
  // The message names the input as the command line makes it absolute.
  const std::string multi = Name("multi.gpx");
  WriteBytes(multi, ReadBytes(kFormats + "mtk-multi-cut.gpx"));
  // 5 is one past the last of the four tracks, so the message has to list what could have been
  // chosen.
  const CliRun none = Run({"--width", "30", "--select", "5", multi, Name("none.plt")});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err, "brellum-cli: '" + multi + "' holds no track or route '5'; it holds 1 'track-1', 2, 3, 4.\n");
  EXPECT_FALSE(std::filesystem::exists(Name("none.plt")));
}

TEST_F(BrellumCli, width_units_give_the_width_in_metres) {
  struct Case {
    std::string width, metres;
  };
  // The metres are worked out by hand: 2.5 x 1852 = 4630, 0.5 x 1609.344 = 804.672, 100 x 0.3048 =
  // 30.48. The last case shows that a sign and an exponent may stand before the unit: -0.1 km is
  // -100 m.
  const Case cases[] = {{"2.5nmi", "4630"}, {"1.5km", "1500"}, {"0.5mi", "804.672"},
                        {"100ft", "30.48"}, {"25m", "25"},     {"-1e-1km", "-100"}};
  const std::string track = kFormats + "bike-nyc-300.plt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The same track is built with the plain number of metres, so equal files mean that the unit
    // was converted to exactly that width.
    ASSERT_EQ(Run({"--width", c.metres, track, Name("expected.plt")}).exitCode, 0);
    const CliRun run = Run({"--width", c.width, track, Name("out.plt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(Name("out.plt")), ReadBytes(Name("expected.plt")));
  }
}

TEST_F(BrellumCli, unknown_units_and_empty_selections_are_usage_errors) {
  const std::string in = kFormats + "mtk-multi-cut.gpx", out = Name("out.plt");
  // The widths cover an unknown unit, a space before the unit, a unit without a number, a unit in
  // capitals, text after the unit, and a value too large (1e9 km is 1e12 m). The selections cover
  // an empty one and 0, as tracks count from 1.
  const std::vector<std::vector<std::string>> cases = {
      {"--width", "2.5parsec", in, out},
      {"--width", "10 km", in, out},
      {"--width", "km", in, out},
      {"--width", "10KM", in, out},
      {"--width", "10m2", in, out},
      {"--width", "1e9km", in, out},
      {"--width", "10", "--select", "", in, out},
      {"--width", "10", "--select", "0", in, out},
  };
  for (const auto& args : cases) {
    const CliRun run = Run(args);
    // 2 marks a command line that is refused, unlike the 1 of an input that fails while it is
    // read.
    EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(args);
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_EQ(Run({"--width", "2.5parsec", in, out}).err,
            "--width: '2.5parsec' is not a width: a number of metres, or a number with the unit m, km, mi, nmi or "
            "ft right after it\n");
  // All the cases name the same output, so one look after the last run covers them all.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(BrellumCli, broken_inputs_say_where_and_write_nothing) {
  const std::string broken = Name("broken.gpx"), points = Name("points.kml");
  WriteBytes(broken, "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg>\n<trkpt lat=\"1\" lon=\"2\">\n</gpx>");
  WriteBytes(points,
             "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><Point><coordinates>2,1</coordinates>"
             "</Point></Placemark></kml>");
  struct Case {
    std::string input, message;
  };
  // The fourth line is "</gpx>", which closes while trkpt is still open; counted from 1, column 3
  // is where the tag's name begins after "</".
  const Case cases[] = {
      {broken, "'" + broken + "', line 4, column 3: XML error: mismatched tag"},
      {points, "'" + points + "' holds no LineString or gx:Track"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun run = Run({"--width", "10", c.input, Name("out.plt")});
    EXPECT_EQ(run.exitCode, 1);
    // The whole error stream is compared, so a second message would fail the test too.
    EXPECT_EQ(run.err, "brellum-cli: " + c.message + ".\n");
    EXPECT_FALSE(std::filesystem::exists(Name("out.plt")));
  }
}

}  // namespace
}  // namespace brellum
