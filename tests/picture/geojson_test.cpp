// The GeoJSON file read back: a FeatureCollection valid by RFC 7946 (closed rings,
// exterior rings counterclockwise and holes clockwise, [longitude, latitude] positions),
// positions as the track file writes them, parts kept apart with their holes, and sound
// output for outlines no polygon can hold.
#include "picture/geojson_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "geo/merged_corridor.h"
#include "support/flat_corridor.h"
#include "trackfile/fixed_text.h"

namespace brellum {
namespace {

using nlohmann::json;
using testing::CorridorOf;
using testing::TrackOf;

json ReadBack(const geo::Track& track, const geo::Corridor& corridor) {
  return json::parse(picture::CorridorGeoJsonText(track, corridor));
}

// The track and a corridor of one part per ring of the outline.
json ReadBack(const geo::tEarthShape& track, const geo::tEarthShape& outline, const geo::CorridorChoices& choices = {},
              const std::string& source = "test.plt") {
  geo::Track withSource = TrackOf(track);
  withSource.Source = source;
  return ReadBack(withSource, CorridorOf(outline, choices));
}

// The value of a .plt coordinate text: the point's value rounded to six decimals.
double AsWritten(long double value) {
  std::string text;
  trackfile::AppendFixed(text, value, 6, 0);
  double parsed = 0;
  std::from_chars(text.data(), text.data() + text.size(), parsed);
  return parsed;
}

// Twice the signed area in square degrees (longitudes about the first), positive
// counterclockwise.
double SignedArea(const json& ring) {
  double area = 0;
  const double lon0 = ring[0][0].get<double>();
  const auto x = [&](const json& p) {
    double d = p[0].get<double>() - lon0;
    return d > 180 ? d - 360 : d < -180 ? d + 360 : d;
  };
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    area += x(ring[i]) * ring[i + 1][1].get<double>() - x(ring[i + 1]) * ring[i][1].get<double>();
  return area;
}

void ExpectValidPolygon(const json& polygon) {
  ASSERT_TRUE(polygon.is_array());
  for (std::size_t r = 0; r < polygon.size(); ++r) {
    const json& ring = polygon[r];
    ASSERT_GE(ring.size(), 4u);
    EXPECT_EQ(ring.front(), ring.back()) << "a ring ends where it starts";
    for (const json& position : ring) ASSERT_EQ(position.size(), 2u);
    if (r == 0)
      EXPECT_GT(SignedArea(ring), 0) << "exterior rings run counterclockwise";
    else
      EXPECT_LT(SignedArea(ring), 0) << "holes run clockwise";
  }
}

// A square ring from (lat, lon) with sides of `size` degrees, clockwise or not, its
// first point carrying `code`.
geo::tEarthShape Square(double lat, double lon, double size, bool clockwise, double code) {
  geo::tEarthShape ring{{lat, lon, code}, {lat, lon + size, 0}, {lat + size, lon + size, 0}, {lat + size, lon, 0}};
  if (clockwise) std::swap(ring[1], ring[3]);
  return ring;
}

TEST(GeoJson, a_clockwise_outline_becomes_a_closed_counterclockwise_polygon_of_lon_lat) {
  const geo::tEarthShape outline = Square(52.1234564, 4.9876545, 0.01, true, 0);
  const geo::tEarthShape track{{52.125, 4.99, 0}, {52.13, 4.995, 0}};
  const json doc = ReadBack(track, outline, {40, geo::EndShape::Round, true, false}, "folder/tour.plt");
  EXPECT_EQ(doc["type"], "FeatureCollection");
  ASSERT_EQ(doc["features"].size(), 2u);
  const json& corridor = doc["features"][0];
  EXPECT_EQ(corridor["type"], "Feature");
  EXPECT_EQ(corridor["geometry"]["type"], "Polygon");
  const json& polygon = corridor["geometry"]["coordinates"];
  ExpectValidPolygon(polygon);
  ASSERT_EQ(polygon[0].size(), 5u);
  // Reversed to run counterclockwise, it keeps its first point.
  const std::size_t order[] = {0, 3, 2, 1, 0};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(polygon[0][i][0].get<double>(), AsWritten(outline[order[i]].Lon)) << i;
    EXPECT_EQ(polygon[0][i][1].get<double>(), AsWritten(outline[order[i]].Lat)) << i;
  }
  EXPECT_EQ(corridor["properties"], (json{{"kind", "corridor"},
                                          {"width", 40.0},
                                          {"end_shape", "round"},
                                          {"extended", true},
                                          {"merged", false},
                                          {"source_file", "tour.plt"}}));
  const json& line = doc["features"][1];
  EXPECT_EQ(line["geometry"]["type"], "LineString");
  EXPECT_EQ(line["geometry"]["coordinates"], (json{{4.99, 52.125}, {4.995, 52.13}}));
  EXPECT_EQ(line["properties"]["kind"], "track");
}

TEST(GeoJson, parts_are_polygons_with_their_holes_and_segments_are_lines) {
  geo::Corridor corridor;
  // An exterior given clockwise with a hole given counterclockwise, and a hole of two
  // points that no ring can hold; then another exterior.
  corridor.Parts.push_back(
      {Square(10, 20, 1, true, 0), {Square(10.4, 20.4, 0.2, false, 0), {{10.8, 20.8, 0}, {10.9, 20.8, 0}}}, 0});
  corridor.Parts.push_back({Square(30, 40, 1, false, 0), {}, 1});
  const geo::Track track = TrackOf({{10.5, 20.1, 0}, {10.5, 20.2, 0}, {30.5, 40.1, 1}, {30.5, 40.2, 0}});
  const json doc = ReadBack(track, corridor);
  const json& geometry = doc["features"][0]["geometry"];
  EXPECT_EQ(geometry["type"], "MultiPolygon");
  ASSERT_EQ(geometry["coordinates"].size(), 2u);
  for (const json& polygon : geometry["coordinates"]) ExpectValidPolygon(polygon);
  ASSERT_EQ(geometry["coordinates"][0].size(), 2u) << "the exterior and its hole";
  EXPECT_EQ(geometry["coordinates"][0][1][0], (json{20.4, 10.4})) << "the hole keeps its start";
  EXPECT_EQ(geometry["coordinates"][0][1][1], (json{20.4, 10.6})) << "the hole turned clockwise";
  EXPECT_EQ(geometry["coordinates"][1].size(), 1u);
  const json& lines = doc["features"][1]["geometry"];
  EXPECT_EQ(lines["type"], "MultiLineString");
  EXPECT_EQ(lines["coordinates"], (json{{{20.1, 10.5}, {20.2, 10.5}}, {{40.1, 30.5}, {40.2, 30.5}}}));
}

// Whether the position lies inside the closed ring (even-odd crossings; no ring here
// is near the 180 degree meridian).
bool Inside(const json& position, const json& ring) {
  const double x = position[0].get<double>(), y = position[1].get<double>();
  bool inside = false;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double x0 = ring[i][0].get<double>(), y0 = ring[i][1].get<double>();
    const double x1 = ring[i + 1][0].get<double>(), y1 = ring[i + 1][1].get<double>();
    if ((y0 > y) != (y1 > y) && x < x0 + (y - y0) * (x1 - x0) / (y1 - y0)) inside = !inside;
  }
  return inside;
}

TEST(GeoJson, a_merged_corridor_with_a_hole_is_a_polygon_whose_second_ring_is_the_hole) {
  // A closed circular track of 1.5 km radius with a corridor 250 m to each side: a
  // band around an island.
  const geo::tGeoPoint centre{45.8L, 6.9L, 0};
  const geo::Track loop = testing::LoopTrack(centre, 1500);
  const geo::Corridor corridor = geo::BuildMergedCorridor(loop, {250, geo::EndShape::Round, false, true});
  const json geometry = ReadBack(loop, corridor)["features"][0]["geometry"];
  EXPECT_EQ(geometry["type"], "Polygon");
  const json& polygon = geometry["coordinates"];
  ExpectValidPolygon(polygon);
  ASSERT_EQ(polygon.size(), 2u) << "the outer ring and the hole";
  for (const json& position : polygon[1]) EXPECT_TRUE(Inside(position, polygon[0])) << position;
  const json island{static_cast<double>(centre.Lon), static_cast<double>(centre.Lat)};
  EXPECT_TRUE(Inside(island, polygon[1])) << "the island is in the hole";
}

TEST(GeoJson, a_ring_across_the_180_degree_meridian_keeps_its_orientation_and_longitudes) {
  const geo::tEarthShape outline{{-16.81, 179.99, 0}, {-16.81, -179.99, 0}, {-16.79, -179.99, 0}, {-16.79, 179.99, 0}};
  const json doc = ReadBack({}, outline);
  const json& polygon = doc["features"][0]["geometry"]["coordinates"];
  ExpectValidPolygon(polygon);
  EXPECT_EQ(polygon[0][1], (json{-179.99, -16.81}));
}

TEST(GeoJson, what_no_geometry_can_hold_is_left_out_or_null) {
  struct Case {
    geo::tEarthShape track, outline;
    bool corridorNull, trackNull;
  };
  const std::vector<Case> cases = {
      {{}, {}, true, true},
      {{{1, 2, 0}}, {{1, 2, 0}}, true, true},
      {{{1, 2, 0}, {1, 3, 0}}, {{1, 2, 0}, {1, 3, 0}}, true, false},
      {{{1, 2, 0}, {1, 3, 1}}, {{1, 2, 0}, {1, 3, 0}, {2, 3, 0}, {5, 5, 1}, {6, 6, 0}}, false, true},
  };
  for (const Case& c : cases) {
    const json doc = ReadBack(c.track, c.outline);
    EXPECT_EQ(doc["features"][0]["geometry"].is_null(), c.corridorNull);
    EXPECT_EQ(doc["features"][1]["geometry"].is_null(), c.trackNull);
    if (!c.corridorNull) {
      EXPECT_EQ(doc["features"][0]["geometry"]["type"], "Polygon");
    }
  }
}

TEST(GeoJson, a_source_file_name_that_is_not_utf8_still_gives_valid_json) {
  const json doc = ReadBack({}, {}, {1, geo::EndShape::Flat, false, false}, "tour\xE9\xFF.plt");
  EXPECT_EQ(doc["features"][0]["properties"]["source_file"], "tour\xEF\xBF\xBD\xEF\xBF\xBD.plt");
}

}  // namespace
}  // namespace brellum
