// CrossesItself: rings that cross themselves and rings that only touch, double back or
// repeat a corner, across the 180° meridian too, and the outline of a track that
// loops over itself against that of a straight one, and a crossing far along a ring of
// many corners.
#include "geo/outline_crossing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "geo/corridor_outline.h"
#include "geo/geodesic.h"

namespace brellum {
namespace {

// A ring of (lat, lon) corners given as offsets in degrees from (lat0, lon0).
geo::GeoRing RingAt(long double lat0, long double lon0, const std::vector<std::pair<double, double>>& offsets) {
  geo::GeoRing ring;
  for (const auto& [lat, lon] : offsets) ring.push_back({lat0 + lat, lon0 + lon, 0});
  return ring;
}

// The specified outline of a track round a circle of 1500 m for `turns` turns, or of a
// straight track, 250 m each side.
geo::GeoRing OutlineOf(const geo::tEarthShape& track) {
  return geo::BuildOutline(track, {250, geo::EndShape::Round, false, false}).Parts.at(0).Outer;
}

geo::tEarthShape Circle(double turns) {
  geo::tEarthShape track;
  for (int i = 0; i <= static_cast<int>(150 * turns); ++i)
    track.push_back(geo::ReachOnWgs84({45.8L, 6.9L, 0}, -360.0 * i / 150, 1500));
  return track;
}

TEST(OutlineCrossing, only_edges_that_cross_count) {
  struct Case {
    std::string name;
    geo::GeoRing ring;
    bool crosses;
  };
  const std::vector<std::pair<double, double>> square{{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}};
  const std::vector<std::pair<double, double>> bowTie{{0, 0}, {0.01, 0.01}, {0, 0.01}, {0.01, 0}};
  const std::vector<Case> cases = {
      {"a square", RingAt(46, 7, square), false},
      {"a bow tie", RingAt(46, 7, bowTie), true},
      {"a bow tie across the 180° meridian", RingAt(-16.8L, 179.995L, bowTie), true},
      {"a square across the 180° meridian", RingAt(-16.8L, 179.995L, square), false},
      {"a spike out and back",
       RingAt(46, 7, {{0, 0}, {0, 0.01}, {0.005, 0.01}, {0.005, 0.02}, {0.005, 0.01}, {0.01, 0.01}, {0.01, 0}}), false},
      {"a repeated corner", RingAt(46, 7, {{0, 0}, {0, 0.01}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}), false},
      {"three corners", RingAt(46, 7, {{0, 0}, {0.01, 0.01}, {0, 0.01}}), false},
      {"the outline of a straight track", OutlineOf({{46, 7, 0}, {46, 7.05, 0}}), false},
      {"the outline of one turn round a circle", OutlineOf(Circle(1)), true},
      {"the outline of a track that loops over itself", OutlineOf(Circle(1.25)), true},
  };
  for (const Case& c : cases) EXPECT_EQ(geo::CrossesItself(c.ring), c.crosses) << c.name;
}

// A ring longer than the corners searched first, round a circle, crossing nowhere or
// only near its end.
TEST(OutlineCrossing, a_crossing_far_along_a_long_ring_counts) {
  constexpr int kCorners = 100'000;
  geo::GeoRing ring;
  for (int i = 0; i < kCorners; ++i) ring.push_back(geo::ReachOnWgs84({45.8L, 6.9L, 0}, 360.0L * i / kCorners, 1500));
  EXPECT_FALSE(geo::CrossesItself(ring));
  std::swap(ring[kCorners - 20], ring[kCorners - 10]);
  EXPECT_TRUE(geo::CrossesItself(ring));
}

}  // namespace
}  // namespace brellum
