// The GPX and KML texts: the corridor named after its track and width, every ring
// closed, outer rings counterclockwise and holes clockwise, the specified outline a line
// and a merged corridor polygons with their holes as inner boundaries, longitudes within
// -180…180 and names escaped. Their validity against the schemas and GDAL's reading of
// them are tested in picture_files_test.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "picture/gpx_file.h"
#include "picture/kml_file.h"
#include "support/flat_corridor.h"

namespace brellum {
namespace {

using testing::TrackOf;

// Longitude comes first, as in a KML coordinate tuple, while the geo points of the inputs start
// with latitude.
struct Position {
  double lon, lat;
  // Exact comparison works because equal texts parse to equal doubles, and "20.400000" parses to
  // the same double as the literal 20.4.
  bool operator==(const Position&) const = default;
};

double Number(const std::string& text) {
  // from_chars ignores the locale and stops at the first character that is not part of the number.
  // Text that is no number leaves the 0.
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The text between each `open` and the `close` after it.
std::vector<std::string> Between(const std::string& text, const std::string& open, const std::string& close) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    // Without a `close`, find gives npos and the count exceeds what is left, so substr returns the
    // rest of the text.
    found.push_back(text.substr(start, text.find(close, start) - start));
  }
  return found;
}

// The rings of the KML corridor (its first placemark) and the GPX corridor (its first
// track), as [longitude, latitude] positions.
std::vector<std::vector<Position>> KmlRings(const std::string& kml) {
  std::vector<std::vector<Position>> rings;
  // at(0) throws when there is no placemark, which gtest reports as a failure. The outer Between
  // returns by value, so its vector lives as long as the loop.
  for (const std::string& coordinates :
       Between(Between(kml, "<Placemark>", "</Placemark>").at(0), "<coordinates>", "</coordinates>")) {
    std::vector<Position>& ring = rings.emplace_back();
    for (std::size_t at = 0; at < coordinates.size();) {
      std::size_t end = coordinates.find(' ', at);
      // The last tuple has no space after it; `at` then becomes size + 1 and ends the loop.
      if (end == std::string::npos) end = coordinates.size();
      const std::string tuple = coordinates.substr(at, end - at);
      // Longitude stands before the first comma. A third value would be ignored, since Number
      // stops at the next comma.
      ring.push_back({Number(tuple.substr(0, tuple.find(','))), Number(tuple.substr(tuple.find(',') + 1))});
      at = end + 1;
    }
  }
  return rings;
}

std::vector<std::vector<Position>> GpxRings(const std::string& gpx) {
  std::vector<std::vector<Position>> rings;
  for (const std::string& segment : Between(Between(gpx, "<trk>", "</trk>").at(0), "<trkseg>", "</trkseg>")) {
    std::vector<Position>& ring = rings.emplace_back();
    // Latitudes and longitudes are paired by index, which relies on each point carrying both
    // attributes; their order within the tag does not matter.
    const std::vector<std::string> lats = Between(segment, "lat=\"", "\""), lons = Between(segment, "lon=\"", "\"");
    for (std::size_t i = 0; i < lats.size(); ++i) ring.push_back({Number(lons[i]), Number(lats[i])});
  }
  return rings;
}

// Twice the signed area in square degrees, positive counterclockwise.
double SignedArea(const std::vector<Position>& ring) {
  double area = 0;
  // The ring must be closed: its last point repeats the first, so the loop ends one short. The
  // counterclockwise square from (20, 10) to (21, 11) gives -10 + 1 + 11 + 0 = 2, twice its area.
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    double x0 = ring[i].lon - ring[0].lon, x1 = ring[i + 1].lon - ring[0].lon;
    // Brings the difference back within half a turn: from 179.95 to -179.95 is -359.9, which
    // becomes 0.1.
    x0 -= x0 > 180 ? 360 : x0 < -180 ? -360 : 0;
    x1 -= x1 > 180 ? 360 : x1 < -180 ? -360 : 0;
    area += x0 * ring[i + 1].lat - x1 * ring[i].lat;
  }
  return area;
}

geo::tEarthShape Square(double lat, double lon, double size, bool clockwise) {
  geo::tEarthShape ring{{lat, lon, 0}, {lat, lon + size, 0}, {lat + size, lon + size, 0}, {lat + size, lon, 0}};
  // Exchanging the second and fourth corners reverses the direction and keeps the first point,
  // which the tests on a ring's start rely on.
  if (clockwise) std::swap(ring[1], ring[3]);
  return ring;
}

// A corridor of two parts, the first an exterior given clockwise with a hole given
// counterclockwise, and a track of two recorded segments.
struct TwoParts {
  geo::Track track = TrackOf({{10.5, 20.1, 0}, {10.5, 20.2, 0}, {30.5, 40.1, 1}, {30.5, 40.2, 0}});
  geo::Corridor corridor;
  // The parts are the same for both values of `merged`; only the flag tells the writers whether to
  // treat them as an area or as the specified outline.
  explicit TwoParts(bool merged) {
    corridor.Choices = {25, geo::EndShape::Round, false, merged};
    corridor.Parts.push_back({Square(10, 20, 1, true), {Square(10.4, 20.4, 0.2, false)}, 0});
    corridor.Parts.push_back({Square(30, 40, 1, false), {}, 1});
  }
};

TEST(MapExports, every_ring_is_closed_outer_rings_counterclockwise_and_holes_clockwise) {
  const TwoParts merged(true);
  const std::string kml = picture::CorridorKmlText(merged.track, merged.corridor);
  const std::string gpx = picture::CorridorGpxText(merged.track, merged.corridor);
  for (const auto& [format, rings] : {std::pair{"KML", KmlRings(kml)}, std::pair{"GPX", GpxRings(gpx)}}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(rings.size(), 3u) << "the first part's outer ring and hole, the second's outer ring";
    const bool counterclockwise[] = {true, false, true};
    for (std::size_t r = 0; r < rings.size(); ++r) {
      // Four corners and the repeated first one.
      ASSERT_EQ(rings[r].size(), 5u);
      EXPECT_EQ(rings[r].front(), rings[r].back()) << r;
      EXPECT_EQ(SignedArea(rings[r]) > 0, counterclockwise[r]) << r;
    }
    EXPECT_EQ(rings[0].front(), (Position{20, 10})) << "a ring keeps its start";
    // The hole is given as (20.4, 10.4), (20.6, 10.4), (20.6, 10.6), (20.4, 10.6) in longitude and
    // latitude. Reversed from the same start, its last corner comes second.
    EXPECT_EQ(rings[1][1], (Position{20.4, 10.6})) << "the hole turned clockwise";
  }
}

TEST(MapExports, kml_holds_the_area_as_polygons_and_the_specified_outline_as_lines) {
  const TwoParts area(true);
  struct Case {
    std::string name;
    bool merged;
    // Passed only beside an unmerged corridor; null means that no area is given, and then no area
    // placemark is expected.
    const geo::Corridor* coveredArea;
    std::vector<std::string> placemarks;
  };
  const std::string title = "test.plt corridor 25 m";
  const std::vector<Case> cases = {
      {"merged", true, nullptr, {title, "test.plt"}},
      {"outline and its area", false, &area.corridor, {title, title + " outline", "test.plt"}},
      {"outline without its area", false, nullptr, {title + " outline", "test.plt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TwoParts parts(c.merged);
    const std::string kml = picture::CorridorKmlText(parts.track, parts.corridor, c.coveredArea);
    const std::vector<std::string> placemarks = Between(kml, "<Placemark>", "</Placemark>");
    ASSERT_EQ(placemarks.size(), c.placemarks.size());
    for (std::size_t i = 0; i < placemarks.size(); ++i) {
      EXPECT_EQ(Between(placemarks[i], "<name>", "</name>").at(0), c.placemarks[i]);
      // The kind of a placemark is told by its name and place: the bare title is the area, the
      // last one the track, anything else the outline.
      const bool area = c.placemarks[i] == title, track = i + 1 == placemarks.size();
      // The area: two parts, the first with a hole; the outline: every ring a line.
      EXPECT_EQ(Between(placemarks[i], "<Polygon>", "</Polygon>").size(), area ? 2u : 0u);
      EXPECT_EQ(Between(placemarks[i], "<innerBoundaryIs>", "</innerBoundaryIs>").size(), area ? 1u : 0u);
      // The track has 2 recorded segments; the outline has 3 rings, as the hole counts as a line
      // too.
      EXPECT_EQ(Between(placemarks[i], "<LineString>", "</LineString>").size(), area ? 0u : track ? 2u : 3u);
      EXPECT_EQ(Between(placemarks[i], "<MultiGeometry>", "</MultiGeometry>").size(), 1u);
      EXPECT_NE(placemarks[i].find(track ? "<styleUrl>#track</styleUrl>" : "<styleUrl>#corridor</styleUrl>"),
                std::string::npos);
    }
    // KML writes colours as alpha, blue, green, red: the line is opaque red, and the fill below is
    // the same red at 0x40 of 0xff, about a quarter opaque.
    EXPECT_NE(kml.find("<LineStyle><color>ff0000ff</color><width>2</width></LineStyle>"), std::string::npos);
    EXPECT_NE(kml.find("<PolyStyle><color>400000ff</color></PolyStyle>"), std::string::npos);
  }
}

TEST(MapExports, the_corridor_is_named_after_the_track_file_and_width_escaped) {
  struct Case {
    std::string source;
    double width;
    std::string name, trackName;
  };
  // The folder is dropped from the name, markup characters become entities, and the byte E9, which
  // is not valid UTF-8 here, becomes the replacement character U+FFFD.
  const std::vector<Case> cases = {
      {"/data/bike-nyc.plt", 25, "bike-nyc.plt corridor 25 m", "bike-nyc.plt"},
      {"a&b<c>\"d\".gpx", 12.5, "a&amp;b&lt;c&gt;&quot;d&quot;.gpx corridor 12.5 m",
       "a&amp;b&lt;c&gt;&quot;d&quot;.gpx"},
      {"tour\xE9.plt", 1000, "tour\xEF\xBF\xBD.plt corridor 1000 m", "tour\xEF\xBF\xBD.plt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoParts parts(true);
    parts.track.Source = c.source;
    parts.corridor.Choices.Width = c.width;
    const std::vector<std::string> gpxNames =
        Between(picture::CorridorGpxText(parts.track, parts.corridor), "<name>", "</name>");
    EXPECT_EQ(gpxNames, (std::vector<std::string>{c.name, c.trackName}));
    const std::vector<std::string> kmlNames =
        Between(picture::CorridorKmlText(parts.track, parts.corridor), "<name>", "</name>");
    // KML has one name more than GPX: the corridor's name also stands outside the placemarks,
    // ahead of them.
    EXPECT_EQ(kmlNames, (std::vector<std::string>{c.name, c.name, c.trackName}));
  }
}

TEST(MapExports, longitudes_are_written_within_minus_180_and_180_with_six_decimals) {
  struct Case {
    double lon;
    std::string written;
  };
  // Rounding counts before the range does: 179.9999999 rounds to 180.000000, which is written as
  // -180. Whole turns are taken off or added: 540.5 - 720 = -179.5.
  const std::vector<Case> cases = {
      {179.9999999, "-180.000000"}, {180, "-180.000000"},   {-180, "-180.000000"},   {190.25, "-169.750000"},
      {-190.25, "169.750000"},      {540.5, "-179.500000"}, {3.1234564, "3.123456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lon);
    geo::Corridor corridor;
    // The ring reaches half a degree further east, so for 179.9999999 and 180 it has points past
    // the meridian that must be wrapped as well.
    corridor.Parts.push_back({{{10, c.lon, 0}, {10, c.lon + 0.5, 0}, {10.5, c.lon + 0.5, 0}}, {}, 0});
    const geo::Track track = TrackOf({{10, c.lon, 0}, {10.5, c.lon, 0}});
    const std::string gpx = picture::CorridorGpxText(track, corridor);
    EXPECT_EQ(Between(gpx, "lon=\"", "\"").at(0), c.written);
    for (const std::string& lon : Between(gpx, "lon=\"", "\"")) {
      EXPECT_GE(Number(lon), -180) << lon;
      // 180 itself is excluded, so the meridian has a single spelling, -180.
      EXPECT_LT(Number(lon), 180) << lon;
    }
    const std::string kml = picture::CorridorKmlText(track, corridor);
    // Cutting at the first comma leaves the first longitude of a coordinates element; the
    // corridor's one ring comes before the track's one segment.
    EXPECT_EQ(Between(kml, "<coordinates>", ",").at(0), c.written);
    EXPECT_EQ(Between(kml, "<coordinates>", ",").at(1), c.written) << "the track";
  }
}

}  // namespace
}  // namespace brellum
