// The GeoJSON file read back: a FeatureCollection valid by RFC 7946 (closed rings,
// exterior rings counterclockwise and holes clockwise, [longitude, latitude] positions),
// positions as the track file writes them, parts kept apart with their holes, and sound
// output for outlines no polygon can hold.
#include "picture/geojson_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "geo/merged_corridor.h"
#include "picture/map_positions.h"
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

TEST(GeoJson, a_clockwise_ring_becomes_a_closed_counterclockwise_polygon_of_lon_lat) {
  const geo::tEarthShape outline = Square(52.1234564, 4.9876545, 0.01, true, 0);
  const geo::tEarthShape track{{52.125, 4.99, 0}, {52.13, 4.995, 0}};
  const json doc = ReadBack(track, outline, {40, geo::EndShape::Round, true, true}, "folder/tour.plt");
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
  EXPECT_EQ(corridor["properties"], (json{{"layer", "corridor"},
                                          {"width", 40.0},
                                          {"end_shape", "round"},
                                          {"extended", true},
                                          {"merged", true},
                                          {"source_file", "tour.plt"}}));
  const json& line = doc["features"][1];
  EXPECT_EQ(line["geometry"]["type"], "LineString");
  EXPECT_EQ(line["geometry"]["coordinates"], (json{{4.99, 52.125}, {4.995, 52.13}}));
  EXPECT_EQ(line["properties"], (json{{"layer", "track"}, {"source_file", "tour.plt"}}));
}

TEST(GeoJson, parts_are_polygons_with_their_holes_and_segments_are_lines) {
  geo::Corridor corridor{{25, geo::EndShape::Round, false, true}, {}};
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

// The features of a document by their "layer" property, in order.
std::vector<std::string> Layers(const json& doc) {
  std::vector<std::string> layers;
  for (const json& feature : doc["features"]) layers.push_back(feature["properties"]["layer"]);
  return layers;
}

const json& Layer(const json& doc, const std::string& layer) {
  for (const json& feature : doc["features"])
    if (feature["properties"]["layer"] == layer) return feature;
  ADD_FAILURE() << "no layer " << layer;
  static const json none;
  return none;
}

TEST(GeoJson, the_specified_outline_is_a_line_and_the_area_it_covers_the_corridor_given_apart) {
  const geo::Track track = TrackOf({{10.5, 20.1, 0}, {10.5, 20.2, 0}});
  const geo::CorridorChoices outline{25, geo::EndShape::Pointed, false, false};
  const geo::Corridor specified = CorridorOf(Square(10, 20, 1, true, 0), outline);
  geo::Corridor area{{25, geo::EndShape::Pointed, false, true}, {{Square(10, 20, 1, false, 0), {}, 0}}};
  struct Case {
    const geo::Corridor* coveredArea;
    std::vector<std::string> layers;
  };
  for (const Case& c : {Case{&area, {"corridor", "outline", "track"}}, Case{nullptr, {"outline", "track"}}}) {
    const json doc = json::parse(picture::CorridorGeoJsonText(track, specified, c.coveredArea));
    ASSERT_EQ(Layers(doc), c.layers);
    const json& line = Layer(doc, "outline");
    EXPECT_EQ(line["geometry"]["type"], "LineString");
    EXPECT_EQ(line["geometry"]["coordinates"].size(), 5u) << "the ring closed";
    EXPECT_EQ(line["properties"]["merged"], false) << "the job's choices";
    EXPECT_EQ(line["properties"]["end_shape"], "pointed");
    if (c.coveredArea == nullptr) continue;
    const json& corridor = Layer(doc, "corridor");
    EXPECT_EQ(corridor["geometry"]["type"], "Polygon");
    ExpectValidPolygon(corridor["geometry"]["coordinates"]);
    EXPECT_EQ(corridor["properties"]["merged"], false) << "the job's choices";
  }
}

// Every polygon of a Polygon or MultiPolygon geometry.
json PolygonsOf(const json& geometry) {
  return geometry["type"] == "Polygon" ? json::array({geometry["coordinates"]}) : geometry["coordinates"];
}

TEST(GeoJson, what_crosses_the_180_degree_meridian_is_cut_there_into_valid_polygons_and_lines) {
  struct Case {
    std::string name;
    geo::CorridorPart part;
    std::size_t polygons;
    std::vector<std::size_t> ringsOfEach;
    double holeArea;  // square degrees
  };
  // A square 0.1° wide across the meridian with a hole on its west side, as a merged
  // corridor holds it: longitudes continuous, some beyond 180.
  const geo::tEarthShape across{{-16.9, 179.95, 0}, {-16.9, 180.05, 0}, {-16.8, 180.05, 0}, {-16.8, 179.95, 0}};
  const geo::tEarthShape westHole{{-16.88, 179.96, 0}, {-16.82, 179.96, 0}, {-16.82, 179.98, 0}, {-16.88, 179.98, 0}};
  const geo::tEarthShape acrossHole{
      {-16.88, 179.98, 0}, {-16.82, 179.98, 0}, {-16.82, -179.98, 0}, {-16.88, -179.98, 0}};
  const geo::tEarthShape beyond{{-16.9, 180.5, 0}, {-16.9, 180.6, 0}, {-16.8, 180.6, 0}, {-16.8, 180.5, 0}};
  // A sliver of a hole whose last two corners round to one position: a line.
  const geo::tEarthShape sliver{{-16.8842, 180.000049, 0}, {-16.8865, 180, 0}, {-16.88650008, 180.000000002, 0}};
  const std::vector<Case> cases = {
      {"a square across", {across, {}, 0}, 2, {1, 1}, 0},
      {"its hole west of the meridian stays a hole of the west piece", {across, {westHole}, 0}, 2, {2, 1}, 0.0012},
      {"a hole across the meridian opens both pieces", {across, {acrossHole}, 0}, 2, {1, 1}, 0.0024},
      {"a square beyond 180 is moved whole", {beyond, {}, 0}, 1, {1}, 0},
      {"a hole that rounds to a line is left out", {across, {sliver}, 0}, 2, {1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const geo::Corridor corridor{{25, geo::EndShape::Round, false, true}, {c.part}};
    const json doc = ReadBack(TrackOf({{-16.85, 179.99, 0}, {-16.85, -179.99, 0}}), corridor);
    const json polygons = PolygonsOf(Layer(doc, "corridor")["geometry"]);
    ASSERT_EQ(polygons.size(), c.polygons);
    double area = 0;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
      ExpectValidPolygon(polygons[i]);
      EXPECT_EQ(polygons[i].size(), c.ringsOfEach[i]) << i;
      for (const json& ring : polygons[i]) {
        area += SignedArea(ring);
        for (const json& p : ring) {
          EXPECT_GE(p[0].get<double>(), -180);
          EXPECT_LE(p[0].get<double>(), 180);
        }
      }
    }
    // The pieces cover what the part covers, no more, no less (square degrees, twice).
    EXPECT_NEAR(area, 2 * (0.01 - c.holeArea), 1e-9);
    // The track is cut where it crosses, each piece ending on the meridian.
    EXPECT_EQ(Layer(doc, "track")["geometry"],
              (json{{"type", "MultiLineString"},
                    {"coordinates", {{{179.99, -16.85}, {180.0, -16.85}}, {{-180.0, -16.85}, {-179.99, -16.85}}}}}));
  }
}

TEST(GeoJson, a_ring_round_a_pole_is_refused_as_a_polygon_but_written_as_a_line) {
  geo::tEarthShape ring;
  for (int lon = -165; lon < 180; lon += 30)
    ring.push_back({89.5L + (lon % 60 == 15 ? 0.1L : 0), static_cast<long double>(lon), 0});
  const geo::Track track = TrackOf({{89.4, 0, 0}, {89.4, 10, 0}});
  const geo::Corridor merged = CorridorOf(ring, {25, geo::EndShape::Round, false, true});
  EXPECT_THROW(picture::CorridorGeoJsonText(track, merged), picture::PoleRingError);
  const json doc = json::parse(picture::CorridorGeoJsonText(track, CorridorOf(ring)));
  const json& outline = Layer(doc, "outline")["geometry"];
  EXPECT_EQ(outline["type"], "MultiLineString") << "cut where it passes 180";
  for (const json& line : outline["coordinates"])
    for (const json& p : line) EXPECT_LE(std::fabs(p[0].get<double>()), 180);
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
    for (const bool merged : {true, false}) {
      const json doc = ReadBack(c.track, c.outline, {5, geo::EndShape::Flat, false, merged});
      const json& corridor = Layer(doc, merged ? "corridor" : "outline")["geometry"];
      EXPECT_EQ(corridor.is_null(), c.corridorNull);
      EXPECT_EQ(Layer(doc, "track")["geometry"].is_null(), c.trackNull);
      if (!c.corridorNull) {
        EXPECT_EQ(corridor["type"], merged ? "Polygon" : "LineString");
      }
    }
  }
}

TEST(GeoJson, a_source_file_name_that_is_not_utf8_still_gives_valid_json) {
  const json doc = ReadBack({}, {}, {1, geo::EndShape::Flat, false, false}, "tour\xE9\xFF.plt");
  EXPECT_EQ(doc["features"][0]["properties"]["source_file"], "tour\xEF\xBF\xBD\xEF\xBF\xBD.plt");
}

}  // namespace
}  // namespace brellum
