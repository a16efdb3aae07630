// The union on a grid: the shapes' corners kept exactly, with their sources; crossings
// within a step of their place; shapes that are no valid polygons taken as what they
// cover; and none for shapes too large for the grid.
#include "geo/grid_union.h"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "support/frame_shape.h"

namespace brellum {
namespace {

namespace bg = boost::geometry;
using testing::Shape;

// A square of side `side` from (x, y), its corners numbered from `firstSource`.
geo::FramePolygon Square(double x, double y, double side, std::size_t firstSource = geo::kNoSource) {
  const auto source = [&](std::size_t k) { return firstSource == geo::kNoSource ? geo::kNoSource : firstSource + k; };
  geo::FramePolygon square;
  square.outer() = {{x, y, source(0)},
                    {x + side, y, source(1)},
                    {x + side, y + side, source(2)},
                    {x, y + side, source(3)},
                    {x, y, source(0)}};
  return square;
}

TEST(GridUnion, keeps_the_corners_exactly_and_places_crossings_within_a_step) {
  const double ax = 0.1234567, ay = 0.7654321, bx = 5.5555555, by = 5.1111111;
  const geo::FrameMultiPolygon a = Shape({Square(ax, ay, 10, 0)}), b = Shape({Square(bx, by, 10, 10)});
  const auto joined = geo::UnionOnGrid(a, b);
  ASSERT_TRUE(joined.has_value());
  EXPECT_TRUE(bg::is_valid(*joined));
  ASSERT_EQ(joined->size(), 1u);
  EXPECT_NEAR(bg::area(*joined), 200 - (10 - (bx - ax)) * (10 - (by - ay)), 1e-6);

  std::map<std::size_t, geo::FramePoint> inputs;
  for (const geo::FrameMultiPolygon* shape : {&a, &b})
    for (const geo::FramePoint& p : shape->front().outer()) inputs[p.source] = p;
  const geo::FrameRing& ring = joined->front().outer();
  std::vector<std::size_t> sources;
  std::vector<geo::FramePoint> crossings;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    if (ring[i].source == geo::kNoSource) {
      crossings.push_back(ring[i]);
      continue;
    }
    sources.push_back(ring[i].source);
    EXPECT_EQ(ring[i].x, inputs[ring[i].source].x) << ring[i].source;
    EXPECT_EQ(ring[i].y, inputs[ring[i].source].y) << ring[i].source;
  }
  std::sort(sources.begin(), sources.end());
  EXPECT_EQ(sources, (std::vector<std::size_t>{0, 1, 3, 11, 12, 13})) << "the corners that lie inside the other go";
  ASSERT_EQ(crossings.size(), 2u);
  for (const geo::FramePoint& crossing : crossings) {
    const bool onRightOfA = std::fabs(crossing.x - (ax + 10)) < 1e-3;
    const double x = onRightOfA ? ax + 10 : bx, y = onRightOfA ? by : ay + 10;
    EXPECT_LT(std::hypot(crossing.x - x, crossing.y - y), 1e-7) << crossing.x << ", " << crossing.y;
  }
}

TEST(GridUnion, takes_overlapping_polygons_and_holes_as_what_they_cover) {
  // Two polygons of one shape that overlap: no valid shape, but 175 m² covered.
  const geo::FrameMultiPolygon overlapping = Shape({Square(0, 0, 10, 0), Square(5, 5, 10, 10)});
  ASSERT_FALSE(bg::is_valid(overlapping));
  const auto dissolved = geo::UnionOnGrid(overlapping, {});
  ASSERT_TRUE(dissolved.has_value());
  EXPECT_TRUE(bg::is_valid(*dissolved));
  EXPECT_EQ(dissolved->size(), 1u);
  EXPECT_NEAR(bg::area(*dissolved), 175, 1e-6);

  // An island inside a hole stays an island; a square across the hole's edge fills part of it.
  geo::FramePolygon holed = Square(0, 0, 30);
  holed.inners().push_back(Square(10, 10, 10).outer());
  const auto joined = geo::UnionOnGrid(Shape({holed}), Shape({Square(12, 12, 4), Square(18, 14, 4)}));
  ASSERT_TRUE(joined.has_value());
  EXPECT_TRUE(bg::is_valid(*joined));
  EXPECT_EQ(joined->size(), 2u);
  EXPECT_NEAR(bg::area(*joined), 900 - 100 + 16 + 8, 1e-6);
}

TEST(GridUnion, refuses_shapes_too_large_for_its_grid) {
  EXPECT_TRUE(geo::UnionOnGrid(Shape({Square(0, 0, 50'000)}), Shape({Square(10, 10, 10)})).has_value());
  EXPECT_FALSE(geo::UnionOnGrid(Shape({Square(0, 0, 100'000)}), Shape({Square(10, 10, 10)})).has_value());
  EXPECT_TRUE(geo::UnionOnGrid({}, {}).value().empty());
}

}  // namespace
}  // namespace brellum
