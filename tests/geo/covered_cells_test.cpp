#include "geo/covered_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brellum {
namespace {

geo::FrameRing Square(double x0, double y0, double x1, double y1, bool clockwise) {
  geo::FrameRing ring{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  if (clockwise) std::reverse(ring.begin(), ring.end());
  return ring;
}

// A 10 m square with a 4 m hole in its middle, pieces reaching 1 m from their edges.
geo::CoveredCells SquareWithHole() {
  geo::CoveredCells cells({-20, -20}, {30, 30}, 1);
  geo::FramePolygon polygon;
  polygon.outer() = Square(0, 0, 10, 10, false);
  polygon.inners().push_back(Square(3, 3, 7, 7, true));
  cells.Mark({polygon});
  return cells;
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

TEST(CoveredCells, nothing_is_covered_before_a_shape_is_marked) {
  const geo::CoveredCells cells({-20, -20}, {30, 30}, 1);
  EXPECT_FALSE(cells.Covers({5, 5}, {5, 5}));
}

}  // namespace
}  // namespace brellum
