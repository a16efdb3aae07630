#include "geo/recent_covers.h"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/distance.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "geo/geodesic.h"
#include "geo/gnomonic_frame.h"
#include "support/frame_shape.h"

namespace brellum {
namespace {

// A 20 m square with a 4 m hole in its middle.
geo::FrameMultiPolygon SquareWithHole(double x0 = 0) {
  geo::FramePolygon polygon;
  polygon.outer() = testing::BoxRing(x0, 0, x0 + 20, 20, false);
  polygon.inners().push_back(testing::BoxRing(x0 + 8, 8, x0 + 12, 12, true));
  return {polygon};
}

struct HoldCase {
  const char* what;
  geo::FramePoint a, b;
  double reach;
  bool held;
};

TEST(RecentCovers, an_edge_is_held_exactly_where_its_reach_keeps_inside_the_shape) {
  geo::RecentCovers covers(4);
  covers.Add(std::make_unique<geo::RecentCovers::Cover>(SquareWithHole()));
  const HoldCase cases[] = {
      {"between the hole and the outer edge", {3, 3}, {3, 17}, 2.9, true},
      {"reaching just short of the outer edge", {1.001, 5}, {1.001, 15}, 1, true},
      {"reaching just over the outer edge", {0.999, 5}, {0.999, 15}, 1, false},
      {"reaching just short of the hole", {6.999, 5}, {6.999, 15}, 1, true},
      {"reaching just into the hole", {7.001, 5}, {7.001, 15}, 1, false},
      {"a point", {15, 15}, {15, 15}, 2, true},
      {"across the hole", {10, 2}, {10, 18}, 1, false},
      {"inside the hole, clear of its edges", {10, 10}, {10, 10}, 1, false},
      {"outside, clear of the edges", {30, 10}, {30, 12}, 1, false},
      {"reaching beyond the shape's box", {19.5, 19.5}, {19.5, 19.5}, 1, false},
  };
  for (const HoldCase& c : cases) {
    bool asked = false;
    const bool held = covers.Hold(c.a, c.b, [&] {
      asked = true;
      return c.reach;
    });
    EXPECT_EQ(held, c.held) << c.what;
    EXPECT_TRUE(asked || !held) << c.what;
  }
}

// Random edges of every slant against Boost's distances: held exactly where the edge
// starts inside and its reach keeps clear of every ring. The solid square's centre lies
// inside, so its disc settles the edges near the middle; the other's lies in the hole.
TEST(RecentCovers, random_edges_are_held_exactly_where_boost_finds_them_clear) {
  geo::FramePolygon solid;
  solid.outer() = testing::BoxRing(0, 0, 20, 20, false);
  for (const geo::FrameMultiPolygon& shape : {SquareWithHole(), geo::FrameMultiPolygon{solid}}) {
    geo::RecentCovers covers(1);
    covers.Add(std::make_unique<geo::RecentCovers::Cover>(shape));
    const auto clearance = [&](const boost::geometry::model::segment<geo::FramePoint>& edge) {
      double nearest = HUGE_VAL;
      const auto ring = [&](const geo::FrameRing& r) {
        nearest = std::min(nearest, boost::geometry::distance(
                                        edge, boost::geometry::model::linestring<geo::FramePoint>(r.begin(), r.end())));
      };
      ring(shape[0].outer());
      for (const geo::FrameRing& hole : shape[0].inners()) ring(hole);
      return nearest;
    };
    std::mt19937 random(3);
    std::uniform_real_distribution<double> place(-1, 21), length(0, 6), turn(0, 2 * std::numbers::pi), reach(0.1, 3);
    int held = 0;
    for (int i = 0; i < 4000; ++i) {
      const geo::FramePoint a{place(random), place(random)};
      const double angle = turn(random), l = length(random), r = reach(random);
      const geo::FramePoint b{a.x + l * std::cos(angle), a.y + l * std::sin(angle)};
      const double room = clearance({a, b}) - r;
      if (std::fabs(room) < 1e-9) continue;
      const bool expected = room > 0 && boost::geometry::within(a, shape);
      EXPECT_EQ(covers.Hold(a, b, [&] { return r; }), expected)
          << a.x << "," << a.y << " to " << b.x << "," << b.y << " reach " << r;
      held += expected;
    }
    EXPECT_GT(held, 200);
  }
}

// The disc about a solid square's centre reaches its sides, and holds edges just short of them.
TEST(RecentCovers, the_disc_about_the_centre_reaches_the_nearest_edge) {
  geo::FramePolygon solid;
  solid.outer() = testing::BoxRing(0, 0, 20, 10, false);
  const geo::RecentCovers::Cover cover({solid});
  EXPECT_TRUE(cover.DiscHolds({10, 5}, {11, 5}, 3.99));
  EXPECT_FALSE(cover.DiscHolds({10, 5}, {11, 5}, 4.01));
  EXPECT_FALSE(geo::RecentCovers::Cover(SquareWithHole()).DiscHolds({10, 10}, {10, 10}, 0.1));
}

TEST(RecentCovers, only_the_last_shapes_added_are_kept) {
  geo::RecentCovers covers(2);
  for (const double x0 : {0.0, 100.0, 200.0})
    covers.Add(std::make_unique<geo::RecentCovers::Cover>(SquareWithHole(x0)));
  const auto heldAt = [&](double x) { return covers.Hold({x, 4}, {x, 5}, [] { return 1.0; }); };
  EXPECT_FALSE(heldAt(3));
  EXPECT_TRUE(heldAt(103));
  EXPECT_TRUE(heldAt(203));
}

// The lasting cover holds edges beside the last shapes until it is set to nothing.
TEST(RecentCovers, the_lasting_cover_holds_edges_until_it_is_replaced) {
  geo::RecentCovers covers(1);
  covers.Add(std::make_unique<geo::RecentCovers::Cover>(SquareWithHole(100)));
  const auto heldAt = [&](double x) { return covers.Hold({x, 4}, {x, 5}, [] { return 1.0; }); };
  EXPECT_FALSE(heldAt(3));
  covers.SetLasting(std::make_unique<geo::RecentCovers::Cover>(SquareWithHole()));
  EXPECT_TRUE(heldAt(3));
  EXPECT_TRUE(heldAt(103));
  covers.SetLasting(nullptr);
  EXPECT_FALSE(heldAt(3));
  EXPECT_TRUE(heldAt(103));
}

struct ReachCase {
  const char* what;
  long double lat, lon;  // the point; the frame's centre is at 47° N, 8° E
  double distance;
  double slack;  // how far (a fraction) the reach may lie beyond the farthest point
};

// Every point a direct solution places at the distance, in every direction, lies within
// the reach, which lies little beyond the farthest of them.
TEST(GnomonicFrame, a_points_reach_bounds_every_point_at_that_distance_closely) {
  const geo::tGeoPoint centre{47, 8, 0};
  const geo::GnomonicFrame frame = geo::GnomonicFrame::AboutPoints({&centre});
  const ReachCase cases[] = {
      {"at the centre, 25 m", 47, 8, 25, 1e-4},  {"at the centre, 10 km", 47, 8, 10'000, 1e-4},
      {"1,000 km south, 25 m", 38, 8, 25, 1e-3}, {"by the equator, 10 km", 0.01L, 8, 10'000, 0.03},
      {"600 km east", 47, 16, 1'000, 0.01},
  };
  for (const ReachCase& c : cases) {
    const geo::tGeoPoint from{c.lat, c.lon, 0};
    const geo::FramePoint p = frame.Forward(from.Lat, from.Lon);
    const double reach = frame.Reach(p, from.Lat, c.distance);
    double farthest = 0;
    for (int bearing = 0; bearing < 360; bearing += 5) {
      const geo::tGeoPoint to = geo::ReachOnWgs84(from, bearing, c.distance);
      const geo::FramePoint q = frame.Forward(to.Lat, to.Lon);
      farthest = std::max(farthest, std::hypot(q.x - p.x, q.y - p.y));
    }
    EXPECT_LE(farthest, reach) << c.what;
    EXPECT_LE(reach, farthest * (1 + c.slack) + 1e-6) << c.what;
  }
}

}  // namespace
}  // namespace brellum
