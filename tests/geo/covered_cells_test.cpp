#include "geo/covered_cells.h"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/distance.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "support/frame_shape.h"

namespace brellum {
namespace {

// A 10 m square with a 4 m hole in its middle, pieces reaching 1 m from their edges.
geo::CoveredCells SquareWithHole() {
  geo::CoveredCells cells({-20, -20}, {30, 30}, 1);
  geo::FramePolygon polygon;
  polygon.outer() = testing::BoxRing(0, 0, 10, 10, false);
  polygon.inners().push_back(testing::BoxRing(3, 3, 7, 7, true));
  cells.Mark(cells.CellsCoveredBy({polygon}));
  return cells;
}

// A ring as a line, for distances to its edges rather than to its inside.
boost::geometry::model::linestring<geo::FramePoint> Line(const geo::FrameRing& ring) {
  return {ring.begin(), ring.end()};
}

struct EdgeCase {
  const char* what;
  geo::FramePoint a, b;
  bool covered;
};

TEST(CoveredCells, an_edge_counts_as_covered_only_where_its_reach_lies_inside_the_shape) {
  const geo::CoveredCells cells = SquareWithHole();
  const EdgeCase cases[] = {
      {"beside the hole", {1.5, 2}, {1.5, 8}, true},
      {"a point", {8.5, 8.5}, {8.5, 8.5}, true},
      {"reaching over the outer edge", {0.5, 2}, {0.5, 8}, false},
      {"reaching into the hole", {2.9, 2}, {2.9, 8}, false},
      {"across the hole", {5, 2}, {5, 8}, false},
      {"inside the hole", {5, 4.5}, {5, 5.5}, false},
      {"outside", {15, 15}, {16, 16}, false},
      {"beyond the grid", {29, 29}, {35, 35}, false},
  };
  for (const EdgeCase& c : cases) EXPECT_EQ(cells.Covers(c.a, c.b), c.covered) << c.what;
}

// Random edges of every slant: an edge found covered has every point of its reach
// (its stadium's outline, finely sampled) inside the shape, and an edge whose reach
// keeps half a metre (four cells) from the shape's edges is found covered.
TEST(CoveredCells, a_covered_edge_reaches_nothing_outside_and_a_well_inside_one_is_found) {
  geo::FramePolygon shape;
  shape.outer() = testing::BoxRing(0, 0, 20, 20, false);
  shape.inners().push_back(testing::BoxRing(8, 8, 12, 12, true));
  geo::CoveredCells cells({-20, -20}, {40, 40}, 1);
  cells.Mark(cells.CellsCoveredBy({shape}));
  const double reach = 1;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(-0.5, 20.5), length(0, 6), turn(0, 2 * std::numbers::pi);
  int covered = 0, wellInside = 0;
  for (int i = 0; i < 4000; ++i) {
    const geo::FramePoint a{place(random), place(random)};
    const double angle = turn(random), l = length(random);
    const geo::FramePoint b{a.x + l * std::cos(angle), a.y + l * std::sin(angle)};
    const boost::geometry::model::segment<geo::FramePoint> edge(a, b);
    const double clearance = boost::geometry::distance(edge, Line(shape.outer())) - reach;
    const double fromHole = boost::geometry::distance(edge, Line(shape.inners()[0])) - reach;
    const bool inside = boost::geometry::within(a, shape);
    if (cells.Covers(a, b)) {
      ++covered;
      for (int k = 0; k < 64; ++k) {
        const double t = 2 * std::numbers::pi * k / 64;
        for (const geo::FramePoint& end : {a, b}) {
          const geo::FramePoint p{end.x + reach * std::cos(t), end.y + reach * std::sin(t)};
          ASSERT_TRUE(boost::geometry::within(p, shape)) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
      }
    } else if (inside && clearance > 0.5 && fromHole > 0.5) {
      ADD_FAILURE() << "not found covered: " << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
    wellInside += inside && clearance > 0.5 && fromHole > 0.5;
  }
  EXPECT_GT(wellInside, 50);
  EXPECT_GE(covered, wellInside);
}

TEST(CoveredCells, nothing_is_covered_before_a_shape_is_marked) {
  const geo::CoveredCells cells({-20, -20}, {30, 30}, 1);
  EXPECT_FALSE(cells.Covers({5, 5}, {5, 5}));
}

}  // namespace
}  // namespace brellum
