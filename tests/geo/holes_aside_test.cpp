// UnionWithHolesAside against Boost's own union of the same shapes: holes that the other
// shape covers, holes it leaves alone, holes its edges cross, a hole with an island, and
// the holes of both shapes; the shapes come back as they were.
#include "geo/holes_aside.h"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/union.hpp>

#include <string>
#include <vector>

#include "support/frame_shape.h"

namespace brellum {
namespace {

namespace bg = boost::geometry;
using testing::Shape;

geo::FrameRing Rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A rectangle with a grid of 4 m square holes every 12 m, from (x0 + 5, y0 + 5).
geo::FramePolygon Perforated(double x0, double y0, double x1, double y1) {
  geo::FramePolygon polygon;
  polygon.outer() = Rectangle(x0, y0, x1, y1);
  for (double x = x0 + 5; x + 4 < x1; x += 12)
    for (double y = y0 + 5; y + 4 < y1; y += 12) polygon.inners().push_back(Rectangle(x, y, x + 4, y + 4));
  return polygon;
}

std::size_t Holes(const geo::FrameMultiPolygon& shape) {
  std::size_t holes = 0;
  for (const geo::FramePolygon& polygon : shape) holes += polygon.inners().size();
  return holes;
}

TEST(HolesAside, the_union_is_boosts_union_and_the_shapes_come_back_whole) {
  geo::FramePolygon holeWithIsland = Perforated(0, 0, 100, 100);
  holeWithIsland.inners().push_back(Rectangle(95, 95, 99, 99));
  geo::FramePolygon solidBesideHoles;
  solidBesideHoles.outer() = Rectangle(30.5, -10, 200, 110);
  solidBesideHoles.inners().push_back(Rectangle(60, 1, 62, 3));  // under the first shape's solid part
  struct Case {
    std::string name;
    geo::FrameMultiPolygon a, b;
    std::size_t holes;
  };
  const std::vector<Case> cases = {
      {"holes under the other shape are filled, the rest kept",
       Shape({Perforated(0, 0, 100, 100)}), Shape({{Rectangle(-10, -10, 50.5, 110)}}), 32},
      {"holes that the other shape's edges cross are Boost's",
       Shape({Perforated(0, 0, 100, 100)}), Shape({{Rectangle(7, -10, 55, 110)}}), 40},
      {"an island in a hole", Shape({holeWithIsland, {Rectangle(96, 96, 98, 98)}}),
       Shape({{Rectangle(-10, -10, 50.5, 110)}}), 33},
      {"holes of both shapes", Shape({Perforated(0, 0, 100, 100)}),
       Shape({solidBesideHoles, Perforated(300, 0, 400, 100)}), 24 + 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geo::FrameMultiPolygon a = c.a, b = c.b, plain;
    bg::union_(c.a, c.b, plain);
    const geo::FrameMultiPolygon result = geo::UnionWithHolesAside(a, b);
    std::string why;
    EXPECT_TRUE(bg::is_valid(result, why)) << why;
    EXPECT_NEAR(bg::area(result), bg::area(plain), 1e-9 * bg::area(plain));
    EXPECT_EQ(result.size(), plain.size());
    EXPECT_EQ(Holes(result), Holes(plain));
    EXPECT_EQ(Holes(result), c.holes);
    EXPECT_EQ(bg::area(a), bg::area(c.a));
    EXPECT_EQ(bg::area(b), bg::area(c.b));
    EXPECT_EQ(Holes(a), Holes(c.a));
    EXPECT_EQ(Holes(b), Holes(c.b));
  }
}

}  // namespace
}  // namespace brellum
