// The file's grid of six decimals, and merged corridors snapped to it so that rounding
// makes no edges cross.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo/grid_snapping.h"
#include "geo/six_decimals.h"
#include "support/grid_crossings.h"

namespace brellum {
namespace {

using testing::GridCrossings;
using testing::GridPoint;
using testing::Millionths;
using testing::OnFileGrid;

TEST(SixDecimals, round_as_the_file_text_does_at_and_near_every_half) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> whole(-180'000'000, 180'000'000);
  for (int i = 0; i < 20000; ++i) {
    // The value nearest a half millionth, and its neighbours a few units in the last place away.
    const long double half = (static_cast<long double>(whole(random)) + 0.5L) / 1e6L;
    for (int steps = -3; steps <= 3; ++steps) {
      long double value = half;
      for (int s = 0; s < std::abs(steps); ++s) value = std::nextafter(value, steps > 0 ? 1000.0L : -1000.0L);
      ASSERT_EQ(geo::InMillionths(value), Millionths(value)) << static_cast<double>(value) << " moved " << steps;
    }
  }
  for (const long double exact : {0.5e-6L, -0.5e-6L, 2.5e-6L, 0.0L, -0.0L, 179.9999995L, -89.0000005L})
    EXPECT_EQ(geo::InMillionths(exact), Millionths(exact)) << static_cast<double>(exact);
}

geo::tGeoPoint At(double lonMillionths, double latMillionths) {
  return {45.0L + latMillionths / 1e6L, 7.0L + lonMillionths / 1e6L, 0};
}

// A box whose top has a notch that reaches down to 0.04 millionths of a degree above the
// slanted bottom edge: rounded, the notch's tip falls below the bottom edge.
geo::GeoRing NotchedBox() {
  return {At(0, 0.3), At(20, 0.6), At(20, 10), At(11, 10), At(10, 0.49), At(9, 10), At(0, 10)};
}

TEST(GridSnapping, leads_edges_that_rounding_makes_cross_through_the_hot_cells) {
  std::vector<geo::CorridorPart> parts{{NotchedBox(), {}, 0}};
  ASSERT_EQ(GridCrossings({parts[0].Outer}), 2u);
  geo::SnapToSixDecimals(parts);
  EXPECT_EQ(GridCrossings({parts[0].Outer}), 0u);
  std::vector<GridPoint> snapped;
  for (const geo::tGeoPoint& p : parts[0].Outer) snapped.push_back(OnFileGrid(p));
  const auto at = [](std::int64_t lon, std::int64_t lat) { return GridPoint{7'000'000 + lon, 45'000'000 + lat}; };
  // Both edges through the cell in which the notch crossed the bottom edge, where the
  // notch's tip, a spike then, is gone.
  const std::vector<GridPoint> expected{at(0, 0),   at(10, 0), at(10, 1), at(20, 1), at(20, 10),
                                        at(11, 10), at(10, 1), at(9, 10), at(0, 10)};
  EXPECT_EQ(snapped, expected);
}

TEST(GridSnapping, keeps_the_points_of_rings_that_rounding_does_not_make_cross_without_repeats) {
  // The second corner rounds to the first's place: the file would repeat it.
  const geo::GeoRing ring{At(0, 0), At(0.2, 0.1), At(20, 0), At(20, 10), At(0, 10)};
  std::vector<geo::CorridorPart> parts{{ring, {{At(5, 5), At(6, 5), At(6, 6)}}, 0}};
  geo::SnapToSixDecimals(parts);
  const geo::GeoRing expected{ring[0], ring[2], ring[3], ring[4]};
  ASSERT_EQ(parts[0].Outer.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(parts[0].Outer[i].Lat, expected[i].Lat);
    EXPECT_EQ(parts[0].Outer[i].Lon, expected[i].Lon);
  }
  EXPECT_EQ(parts[0].Holes.size(), 1u);
}

TEST(GridSnapping, unties_rings_of_different_parts_and_drops_a_hole_that_snapping_flattens) {
  // A triangle's tip 0.015 millionths below a part's bottom edge rounds to above it; the
  // part's hole is a sliver less than half a millionth high.
  std::vector<geo::CorridorPart> parts{
      {{At(0, 0.62), At(20, 0.49), At(20, 30), At(0, 30)}, {{At(5, 20), At(15, 20.4), At(5, 20.2)}}, 0},
      {{At(9, -10), At(11, -10), At(10, 0.54)}, {}, 1},
  };
  std::vector<std::vector<geo::tGeoPoint>> rings{parts[0].Outer, parts[0].Holes[0], parts[1].Outer};
  ASSERT_GT(GridCrossings(rings), 0u);
  geo::SnapToSixDecimals(parts);
  rings = {parts[0].Outer, parts[1].Outer};
  for (const geo::GeoRing& hole : parts[0].Holes) rings.push_back(hole);
  EXPECT_EQ(GridCrossings(rings), 0u);
  EXPECT_TRUE(parts[0].Holes.empty());
}

}  // namespace
}  // namespace brellum
