// brellum-cli --picture, --geojson, --gpx and --kml: the files beside the corridor file,
// and names that would cost the corridor or cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "trackfile/fixed_text.h"

namespace brellum {
namespace {

using testing::CliRun;
using testing::kTracks;
using testing::ReadBytes;
using testing::ReadPoints;
using testing::WriteBytes;

// Adds nothing to the fixture but a suite name of its own for the tests below.
class BrellumCliPictures : public testing::BrellumCli {};

// Positions are compared as text of six decimals, so that digits beyond those, which a file's
// rounding may change, do not count as a difference.
std::string SixDecimals(double value) {
  std::string text;
  trackfile::AppendFixed(text, value, 6, 0);
  return text;
}

// Reads both the corridor file and the GeoJSON back and compares them point by point, so that an
// export that drifts from the corridor on disk is noticed.
TEST_F(BrellumCliPictures, writes_the_svg_and_the_geojson_of_the_corridor_it_wrote) {
  const CliRun run = Run({"--width", "40", "--ends", "pointed", "--picture", Name("c.svg"), "--geojson",
                          Name("c.geojson"), kTracks + "bike-power.plt", Name("c.plt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("SVG picture written to " + Name("c.svg") + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("GeoJSON file written to " + Name("c.geojson") + "\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes(Name("c.svg")).rfind("<?xml", 0), 0u);

  // The outline's positions are the corridor file's, in its order or reversed from
  // its first point to run counterclockwise, closed, [longitude, latitude]; the area
  // it covers comes first, the track last.
  const geo::tEarthShape plt = ReadPoints(Name("c.plt"));
  const nlohmann::json doc = nlohmann::json::parse(ReadBytes(Name("c.geojson")));
  // The area, the outline and the track, in this order; the indexes below rely on it.
  ASSERT_EQ(doc["features"].size(), 3u);
  EXPECT_EQ(doc["features"][0]["properties"]["layer"], "corridor");
  EXPECT_EQ(doc["features"][0]["geometry"]["type"], "Polygon");
  const nlohmann::json& corridor = doc["features"][1];
  EXPECT_EQ(corridor["properties"]["layer"], "outline");
  EXPECT_EQ(corridor["properties"]["source_file"], "bike-power.plt");
  EXPECT_EQ(corridor["properties"]["end_shape"], "pointed");
  EXPECT_EQ(corridor["properties"]["width"], 40.0);
  ASSERT_EQ(corridor["geometry"]["type"], "LineString");
  const nlohmann::json& ring = corridor["geometry"]["coordinates"];
  // The GeoJSON ring repeats its first position at the end, which the corridor file does not.
  ASSERT_EQ(ring.size(), plt.size() + 1);
  // Both start at the same point, so the second position tells the direction: its longitude is
  // that of the file's second point, or else the ring runs the other way.
  const bool reversed = SixDecimals(ring[1][0].get<double>()) != SixDecimals(static_cast<double>(plt[1].Lon));
  for (std::size_t i = 0; i < plt.size(); ++i) {
    // Reversed, the first point stays and the others are taken from the end: with 5 points,
    // positions 0, 1, 2, 3, 4 are held against points 0, 4, 3, 2, 1.
    const geo::tGeoPoint& p = plt[reversed && i > 0 ? plt.size() - i : i];
    ASSERT_EQ(SixDecimals(ring[i][0].get<double>()), SixDecimals(static_cast<double>(p.Lon))) << i;
    ASSERT_EQ(SixDecimals(ring[i][1].get<double>()), SixDecimals(static_cast<double>(p.Lat))) << i;
  }
  // The loop stops before the closing position, so that one is checked here.
  EXPECT_EQ(ring.front(), ring.back());
  // The track is exported with as many positions as its source file has points.
  EXPECT_EQ(doc["features"][2]["geometry"]["coordinates"].size(), ReadPoints(kTracks + "bike-power.plt").size());
}

TEST_F(BrellumCliPictures, writes_the_gpx_and_the_kml_of_the_corridor_and_names_each) {
  const CliRun run = Run({"--width", "25", "--merge", "--gpx", Name("c.gpx"), "--kml", Name("c.kml"),
                          kTracks + "mtk-multi.plt", Name("c.plt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Looked for as one text, so the two lines must follow each other directly, GPX before KML
  // whatever else is printed.
  EXPECT_NE(run.out.find("\nGPX file written to " + Name("c.gpx") + "\nKML file written to " + Name("c.kml") + "\n"),
            std::string::npos)
      << run.out;
  const std::string gpx = ReadBytes(Name("c.gpx")), kml = ReadBytes(Name("c.kml"));
  EXPECT_EQ(gpx.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"", 0), 0u);
  EXPECT_NE(gpx.find("<name>mtk-multi.plt corridor 25 m</name>"), std::string::npos);
  EXPECT_EQ(kml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">", 0),
            0u);
  // Every ring of the corridor file is a segment of the GPX corridor and a ring of the
  // KML polygons (the file joins holes by cuts; the exports keep them apart).
  const geo::tEarthShape plt = ReadPoints(Name("c.plt"));
  std::size_t parts = 0;
  // A point with a nonzero Code begins a new ring. The first point begins one whatever its Code,
  // and is recognised by its address, which is why the loop must go by reference.
  for (const geo::tGeoPoint& p : plt) parts += (p.Code != 0 || &p == &plt.front()) ? 1 : 0;
  // Stops at the end of the first track, the corridor, so that segments of a later track are not
  // counted.
  const std::string gpxCorridor = gpx.substr(0, gpx.find("</trk>"));
  std::size_t segments = 0;
  // Each search starts one character past the last match, so no tag is counted twice and the loop
  // ends when none is left.
  for (std::size_t at = gpxCorridor.find("<trkseg>"); at != std::string::npos;
       at = gpxCorridor.find("<trkseg>", at + 1))
    ++segments;
  std::size_t outer = 0, inner = 0;
  for (std::size_t at = kml.find("<outerBoundaryIs>"); at != std::string::npos;
       at = kml.find("<outerBoundaryIs>", at + 1))
    ++outer;
  for (std::size_t at = kml.find("<innerBoundaryIs>"); at != std::string::npos;
       at = kml.find("<innerBoundaryIs>", at + 1))
    ++inner;
  // A hole is no ring of its own in the corridor file, so the file's rings match the outer
  // boundaries alone, while the GPX has a segment for each hole as well.
  EXPECT_EQ(outer, parts);
  EXPECT_EQ(segments, outer + inner);
}

// Counts rings, holes and points on both sides, as the file and the GeoJSON store holes
// differently and cannot be compared position by position.
TEST_F(BrellumCliPictures, a_merged_corridor_of_several_segments_is_a_multipolygon_marked_merged) {
  // mtk-multi.plt holds several recorded segments, far enough apart to stay separate rings.
  const CliRun run = Run({"--width", "20", "--merge", "--geojson", Name("m.geojson"), "--picture", Name("m.svg"),
                          kTracks + "mtk-multi.plt", Name("m.plt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(ReadBytes(Name("m.geojson")));
  const nlohmann::json& corridor = doc["features"][0];
  EXPECT_EQ(corridor["properties"]["merged"], true);
  const geo::tEarthShape plt = ReadPoints(Name("m.plt"));
  std::size_t rings = 0, positions = 0;
  // Counts the rings of the file by their starting points, as in the GPX and KML test.
  for (const geo::tGeoPoint& p : plt) rings += (p.Code != 0 || &p == &plt.front()) ? 1 : 0;
  const nlohmann::json& geometry = corridor["geometry"];
  // A Polygon is wrapped in an array of one, so that the loop below handles both geometry types
  // alike.
  const nlohmann::json polygons =
      geometry["type"] == "Polygon" ? nlohmann::json::array({geometry["coordinates"]}) : geometry["coordinates"];
  // The file holds each polygon as one ring, its holes joined to it by cuts walked
  // there and back: two points more for each hole.
  std::size_t holes = 0;
  for (const auto& polygon : polygons) {
    // The first ring of a GeoJSON polygon is its outer one, and the rest are holes.
    holes += polygon.size() - 1;
    for (const auto& ring : polygon) positions += ring.size() - 1;  // without the closing position
  }
  EXPECT_EQ(polygons.size(), rings);
  // For example, an outer ring of 10 points with a hole of 4 gives 14 positions here and 14 + 2 =
  // 16 points in the file.
  EXPECT_EQ(positions + 2 * holes, plt.size());
  // A merged corridor has no outline feature, so the track comes second; its separate segments
  // make it a MultiLineString.
  EXPECT_EQ(doc["features"][1]["geometry"]["type"], "MultiLineString");
}

// Builds the refusal for an output whose name is already taken. `earlier` is the name under which
// the taken file was given, which for a link differs from `name`.
std::string WouldReplace(const std::string& what, const std::string& name, const std::string& earlierWhat,
                         const std::string& earlier) {
  return "The " + what + " '" + name + "' would replace the " + earlierWhat + " '" + earlier + "': give the " + what +
         " a name of its own.";
}

// Each case is refused over a file name, and the checks after the run make sure that this happens
// before anything is written: no corridor appears, an earlier one keeps its contents, and the
// input is unchanged.
TEST_F(BrellumCliPictures, a_picture_that_cannot_be_written_there_costs_no_corridor_file) {
  // Ends in .svg so that it passes the check of the picture's ending and is refused for being a
  // folder.
  std::filesystem::create_directory(Name("folder.svg"));
#ifndef _WIN32  // symbolic links need rights that Windows users rarely have
  // The target is relative and so is resolved from the link's own folder. In the first round c.plt
  // does not exist, and the link must be recognised as the corridor file even though it leads to
  // no file yet.
  std::filesystem::create_symlink("c.plt", Name("corridor-link.svg"));
  // A symbolic link may be made before its target; in.plt is written further down.
  std::filesystem::create_symlink(Name("in.plt"), Name("input-link.svg"));
#endif
  const std::string in = Name("in.plt"), corridor = Name("c.plt");
  // The options that name the pictures, the exit code, and a text that the error stream has to
  // contain.
  struct Case {
    std::vector<std::string> picture;
    int exitCode;
    std::string message;
  };
  // Exit code 1 is for names that clash or cannot be used on this disk, and 2 for a picture whose
  // ending is wrong, which shows from the command line alone. Where two outputs share a name, the
  // message blames the later one of the order SVG, GeoJSON, GPX, KML.
  const std::vector<Case> cases = {
      {{"--picture", Name("missing/c.svg")},
       1,
       "The folder of the SVG picture '" + Name("missing/c.svg") + "' does not exist."},
      {{"--geojson", Name("missing/c.json")},
       1,
       "The folder of the GeoJSON file '" + Name("missing/c.json") + "' does not exist."},
      {{"--picture", Name("folder.svg")}, 1, "'" + Name("folder.svg") + "' is a folder: give the SVG picture a name."},
      {{"--geojson", corridor}, 1, WouldReplace("GeoJSON file", corridor, "corridor file", corridor)},
#ifndef _WIN32
      {{"--picture", Name("corridor-link.svg")},
       1,
       WouldReplace("SVG picture", Name("corridor-link.svg"), "corridor file", corridor)},
      {{"--picture", Name("input-link.svg")},
       1,
       WouldReplace("SVG picture", Name("input-link.svg"), "input track", in)},
#endif
      {{"--geojson", in}, 1, WouldReplace("GeoJSON file", in, "input track", in)},
      {{"--gpx", in}, 1, WouldReplace("GPX file", in, "input track", in)},
      {{"--kml", in}, 1, WouldReplace("KML file", in, "input track", in)},
      {{"--gpx", corridor}, 1, WouldReplace("GPX file", corridor, "corridor file", corridor)},
      {{"--kml", Name("folder.svg")}, 1, "'" + Name("folder.svg") + "' is a folder: give the KML file a name."},
      {{"--gpx", Name("missing/c.gpx")},
       1,
       "The folder of the GPX file '" + Name("missing/c.gpx") + "' does not exist."},
      {{"--geojson", Name("x.out"), "--gpx", Name("x.out")},
       1,
       WouldReplace("GPX file", Name("x.out"), "GeoJSON file", Name("x.out"))},
      {{"--gpx", Name("x.out"), "--kml", Name("x.out")},
       1,
       WouldReplace("KML file", Name("x.out"), "GPX file", Name("x.out"))},
#ifndef _WIN32
      {{"--kml", Name("input-link.svg")}, 1, WouldReplace("KML file", Name("input-link.svg"), "input track", in)},
#endif
      {{"--geojson", Name("input-hard-link.json")},
       1,
       WouldReplace("GeoJSON file", Name("input-hard-link.json"), "input track", in)},
      {{"--picture", Name("x.svg"), "--geojson", Name("x.svg")},
       1,
       WouldReplace("GeoJSON file", Name("x.svg"), "SVG picture", Name("x.svg"))},
      // A picture is SVG: never SVG under another name.
      {{"--picture", Name("c.png")}, 2, "--picture: '" + Name("c.png") + "' does not end in .svg"},
      {{"--picture", corridor}, 2, "--picture: '" + corridor + "' does not end in .svg"},
  };
  // The input is a copy in the test's folder, so a run that did write over it would not damage the
  // shared test data.
  WriteBytes(Name("in.plt"), ReadBytes(kTracks + "vezelay-short.plt"));
  // A hard link needs an existing file, so it can be made only after in.plt. It shares no part of
  // its name with the input, so comparing paths as text would not reveal that they are the same
  // file.
  std::filesystem::create_hard_link(Name("in.plt"), Name("input-hard-link.json"));
  // The first round shows that a refused run creates no corridor file, the second that it leaves
  // an existing one as it was.
  for (const bool corridorExists : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message);
      // Written anew for each case, so that damage done in one case is not carried into the next.
      if (corridorExists) WriteBytes(Name("c.plt"), "earlier corridor");
      std::vector<std::string> args = {"--width", "10", Name("in.plt"), Name("c.plt")};
      // The picture options go in front of the width and the two file names.
      args.insert(args.begin(), c.picture.begin(), c.picture.end());
      const CliRun run = Run(args);
      EXPECT_EQ(run.exitCode, c.exitCode);
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // A line here would mean that the run had already reported some work before refusing.
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(std::filesystem::exists(Name("c.plt")), corridorExists);
      if (corridorExists) {
        EXPECT_EQ(ReadBytes(Name("c.plt")), "earlier corridor");
      }
      // Matters most for the names that lead to the input itself: the plain name, the symbolic
      // link and the hard link.
      EXPECT_EQ(ReadBytes(Name("in.plt")), ReadBytes(kTracks + "vezelay-short.plt"));
    }
  }
}

#ifndef _WIN32
// Here the name passes the checks made beforehand and the write itself fails, so unlike the
// refused names above, the corridor file is expected to be there.
TEST_F(BrellumCliPictures, a_failed_picture_write_is_reported_and_the_corridor_file_stays_whole) {
  // The reference is built without any picture, from the same track and width.
  ASSERT_EQ(Run({"--width", "10", kTracks + "vezelay-short.plt", Name("plain.plt")}).exitCode, 0);
  struct Case {
    std::string option, what;
  };
  for (const Case& c : {Case{"--picture", "SVG picture"}, Case{"--geojson", "GeoJSON file"}, Case{"--gpx", "GPX file"},
                        Case{"--kml", "KML file"}}) {
    SCOPED_TRACE(c.option);
    // /proc exists, but no file can be made in it, not even by root.
    const std::string name = "/proc/brellum-picture.svg";
    const CliRun run = Run({"--width", "10", c.option, name, kTracks + "vezelay-short.plt", Name("c.plt")});
    // The run counts as failed although its corridor file was written.
    EXPECT_EQ(run.exitCode, 1);
    // Only the beginning is compared, because the reason that follows the colon comes from the
    // system.
    EXPECT_EQ(run.err.rfind("brellum-cli: The " + c.what + " '" + name + "' could not be written: ", 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(name));
    // The corridor file is the one a run without the picture writes.
    EXPECT_EQ(ReadBytes(Name("c.plt")), ReadBytes(Name("plain.plt")));
  }
}
#endif

TEST_F(BrellumCliPictures, a_picture_name_ends_in_svg_in_any_case) {
  // The file is looked for under the name exactly as given, so the ending has to be accepted
  // without being rewritten.
  for (const char* name : {"c.svg", "c.SVG", "c.Svg"}) {
    SCOPED_TRACE(name);
    const CliRun run = Run({"--width", "10", "--picture", Name(name), kTracks + "vezelay-short.plt", Name("c.plt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(Name(name)).rfind("<?xml", 0), 0u);
  }
}

// Looks for each option together with its placeholder; only --picture shows a fixed ending, as the
// others accept any file name.
TEST_F(BrellumCliPictures, help_names_the_picture_options) {
  const CliRun help = Run({"--help"});
  EXPECT_NE(help.out.find("--picture FILE.svg"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--geojson FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--gpx FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--kml FILE"), std::string::npos);
}

}  // namespace
}  // namespace brellum
