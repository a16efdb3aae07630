// Repaired on the invalid shapes Boost.Geometry's union has left: a needle pinched off at
// a corner, whose tip is two crossings a few micrometres apart (20,000 fixes within 1 m
// at W 2 km), is cut off when it is a sliver and kept when it is not; a valid shape
// comes back as it was.
#include "geo/union_repairs.h"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/equals.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>

#include <cmath>
#include <string>

#include "support/frame_shape.h"

namespace brellum {
namespace {

namespace bg = boost::geometry;
using testing::BoxRing;

constexpr double kLargestSliver = 1e-4;

// The square 1960…1976.1552 × −290…−271.9375 whose corner p is the needle's root: the
// ring runs from p to the tip and straight back to p before it goes on. `tip` moves the
// tip's first crossing away from the second, across the needle.
geo::FramePolygon SquareWithNeedle(double tip) {
  const geo::FramePoint p{1976.1552244692234, -271.93746457936089};
  geo::FramePolygon polygon;
  polygon.outer() = {{1960, -290},
                     {1976.1552244692234, -290},
                     p,
                     {1976.14016044306, -271.93539498398218 + tip},
                     {1976.1401578741438, -271.93539817733551},
                     p,
                     {1960, -271.93746457936089},
                     {1960, -290}};
  bg::correct(polygon);
  return polygon;
}

TEST(UnionRepairs, a_needle_pinched_off_at_a_corner_is_cut_when_it_is_a_sliver) {
  const geo::FrameMultiPolygon needle{SquareWithNeedle(0)};
  ASSERT_FALSE(bg::is_valid(needle));
  const geo::FrameMultiPolygon repaired = geo::Repaired(needle, kLargestSliver);
  std::string why;
  EXPECT_TRUE(bg::is_valid(repaired, why)) << why;
  ASSERT_EQ(repaired.size(), 1u);
  EXPECT_EQ(repaired.front().outer().size(), 5u);
  EXPECT_NEAR(bg::area(repaired), bg::area(needle), kLargestSliver);
}

TEST(UnionRepairs, a_loop_larger_than_a_sliver_is_not_cut) {
  // The tip 5 cm wide on a needle 1.5 cm long: a loop of about 4e-4 m².
  const geo::FrameMultiPolygon lobe{SquareWithNeedle(0.05)};
  const double lobeArea = bg::area(lobe) - (1976.1552244692234 - 1960) * (290 - 271.93746457936089);
  ASSERT_GT(std::fabs(lobeArea), kLargestSliver);
  const geo::FrameMultiPolygon repaired = geo::Repaired(lobe, kLargestSliver);
  EXPECT_NEAR(bg::area(repaired), bg::area(lobe), 1e-9);
}

TEST(UnionRepairs, a_valid_shape_comes_back_as_it_was) {
  geo::FramePolygon square;
  square.outer() = BoxRing(0, 0, 10, 10, false);
  square.inners().push_back(BoxRing(2, 2, 4, 4, true));
  const geo::FrameMultiPolygon shape = testing::Shape({square});
  EXPECT_TRUE(bg::equals(geo::Repaired(shape, kLargestSliver), shape));
}

}  // namespace
}  // namespace brellum
