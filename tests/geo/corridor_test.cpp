#include "geo/corridor_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geo/ellipsoid.h"
#include "geo/exact_bearing.h"
#include "geo/geodesic.h"

namespace brellum {
namespace {

using testing::TrackTurningTo;

constexpr double kW = 25;  // metres

void ExpectSamePoint(const geo::tGeoPoint& actual, const geo::tGeoPoint& expected, double toleranceDegrees = 0) {
  EXPECT_NEAR(static_cast<double>(actual.Lat), static_cast<double>(expected.Lat), toleranceDegrees);
  EXPECT_NEAR(static_cast<double>(actual.Lon), static_cast<double>(expected.Lon), toleranceDegrees);
}

const geo::tEarthShape kTwoPoints{{48.2L, 16.3L, 0}, {48.21L, 16.32L, 0}};

TEST(BuildCorridor, two_point_flat_outline_is_the_four_side_points) {
  const geo::tEarthShape outline = geo::BuildCorridor(kTwoPoints, 1, geo::kFlat, kW, false);
  const geo::tGeoPoint &t0 = kTwoPoints[0], &t1 = kTwoPoints[1];
  const double fwd01 = geo::SolveLineOnWgs84(t0, t1).Fwd, fwd10 = geo::SolveLineOnWgs84(t1, t0).Fwd;
  ASSERT_EQ(outline.size(), geo::kCorridorCapacity);
  ExpectSamePoint(outline[0], geo::ReachOnWgs84(t0, geo::BearingSum(fwd01, 90), kW));
  ExpectSamePoint(outline[1], geo::ReachOnWgs84(t1, geo::BearingSum(fwd01, 90), kW));
  ExpectSamePoint(outline[2], geo::ReachOnWgs84(t1, geo::BearingSum(fwd10, 90), kW));
  ExpectSamePoint(outline[3], geo::ReachOnWgs84(t0, geo::BearingSum(fwd10, 90), kW));
  EXPECT_EQ(outline[4], geo::kTerminator);
  for (std::size_t i = 5; i < outline.size(); ++i) ASSERT_EQ(outline[i], geo::tGeoPoint{}) << i;
}

TEST(BuildCorridor, point_counts_of_the_end_shapes) {
  struct Case {
    std::int32_t shape;
    bool buffer;
    std::size_t count;
  };
  const Case cases[] = {{geo::kFlat, false, 4},
                        {geo::kFlat, true, 8},
                        {geo::kPointed, false, 6},
                        {geo::kPointed, true, 10},
                        {geo::kRound, false, 362},
                        {geo::kRound, true, 362},
                        {geo::kNoEndShape, true, 4},
                        {3, true, 4},
                        {-7, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shape " << c.shape << " buffer " << c.buffer);
    EXPECT_EQ(geo::OutlineLength(geo::BuildCorridor(kTwoPoints, 1, c.shape, kW, c.buffer)), c.count);
  }
}

TEST(BuildCorridor, extended_ends_lie_beyond_the_track_ends) {
  const geo::tGeoPoint &t0 = kTwoPoints[0], &t1 = kTwoPoints[1];
  const double h = geo::SolveLineOnWgs84(t0, t1).Fwd;  // heading at the far end
  const geo::tEarthShape flat = geo::BuildCorridor(kTwoPoints, 1, geo::kFlat, kW, true);
  const geo::tGeoPoint x1 = geo::ReachOnWgs84(flat[1], h, kW);
  ExpectSamePoint(flat[2], x1);
  ExpectSamePoint(flat[3], geo::ReachOnWgs84(x1, geo::BearingSum(h, -90), 2 * kW));

  const geo::tEarthShape pointed = geo::BuildCorridor(kTwoPoints, 1, geo::kPointed, kW, true);
  ExpectSamePoint(pointed[3], geo::ReachOnWgs84(t1, h, 2 * kW));
  const geo::tEarthShape tip = geo::BuildCorridor(kTwoPoints, 1, geo::kPointed, kW, false);
  ExpectSamePoint(tip[2], geo::ReachOnWgs84(t1, h, kW));

  // A round end's points lie W from its centre, which moves W beyond the end when buffered.
  const geo::tEarthShape round = geo::BuildCorridor(kTwoPoints, 1, geo::kRound, kW, true);
  const geo::tGeoPoint centre = geo::ReachOnWgs84(t1, h, kW);
  for (std::size_t i = 2; i < 2 + 179; ++i)
    EXPECT_NEAR(static_cast<double>(geo::SolveLineOnWgs84(centre, round[i]).Length), kW, 1e-6)
        << i;  // tolerance in metres
  ExpectSamePoint(round[2], geo::ReachOnWgs84(centre, geo::BearingSum(geo::BearingSum(h, 90), -1), kW));
}

TEST(BuildCorridor, ring_runs_anticlockwise_from_the_right_of_the_start) {
  const geo::tEarthShape north{{10, 20, 0}, {10.01L, 20, 0}};
  const geo::tEarthShape outline = geo::BuildCorridor(north, 1, geo::kFlat, kW, false);
  EXPECT_GT(outline[0].Lon, 20);  // east side going up
  EXPECT_GT(outline[1].Lat, outline[0].Lat);
  EXPECT_LT(outline[2].Lon, 20);  // west side coming down
  EXPECT_LT(outline[3].Lat, outline[2].Lat);
}

TEST(BuildCorridor, turn_thresholds_mitres_and_arcs) {
  // Turns at the middle vertex of the first walk, exact to the last bit.
  struct Case {
    double secondBearing;
    std::size_t arcPoints;
    bool mitre;
  };
  const Case cases[] = {
      {95, 0, false},    // exactly +5: the plain side point, no mitre
      {95.5, 0, true},   // above +5: a mitre point
      {92, 0, false},    // +2
      {86, 0, false},    // −4: no arc
      {85, 1, false},    // exactly −5: one arc point
      {83, 1, false},    // −7
      {77, 2, false},    // −13
      {358, 18, false},  // −92
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondBearing);
    const geo::tEarthShape track = TrackTurningTo(c.secondBearing);
    const geo::tEarthShape outline = geo::BuildCorridor(track, 2, geo::kFlat, kW, false);
    const geo::tGeoPoint side = geo::ReachOnWgs84(track[1], 180, kW);  // right of the incoming bearing 90
    if (c.mitre) {
      EXPECT_GT(std::fabs(outline[1].Lon - side.Lon), 1e-9L);  // tolerance in degrees
    } else {
      ExpectSamePoint(outline[1], side);
    }
    for (std::size_t k = 1; k <= c.arcPoints; ++k)
      ExpectSamePoint(outline[1 + k], geo::ReachOnWgs84(track[1], geo::BearingSum(180, -5.0 * k), kW));
    // The walk's last point follows the arc at once.
    ExpectSamePoint(
        outline[2 + c.arcPoints],
        geo::ReachOnWgs84(track[2], geo::BearingSum(geo::SolveLineOnWgs84(track[1], track[2]).Fwd, 90), kW));
  }
}

TEST(BuildCorridor, ordinary_mitre_keeps_w_over_sin_m) {
  const geo::tEarthShape track = TrackTurningTo(120);  // a right turn of 30 degrees, long legs
  const geo::tEarthShape outline = geo::BuildCorridor(track, 2, geo::kFlat, kW, false);
  const geo::GeodesicLine in = geo::SolveLineOnWgs84(track[0], track[1]);
  const double c = geo::BearingSum(geo::BearingSum(in.Fwd, 15), 90);
  const double m = std::fabs(geo::BearingDiff(in.Back, c));
  const long double expected = kW / std::sin(m * 3.141592653589793238L / 180);
  EXPECT_NEAR(static_cast<double>(geo::SolveLineOnWgs84(track[1], outline[1]).Length), static_cast<double>(expected),
              1e-6);  // tolerance in metres
  EXPECT_GT(static_cast<double>(expected), kW / std::cos(15 * 3.14159265358979 / 180) - 0.01);
}

TEST(BuildCorridor, hairpin_mitre_is_limited_by_the_shorter_leg) {
  // North 200 m, then sharply back right, 3 m east of the way up: a 179-degree right turn.
  const geo::tGeoPoint t0{45, 7, 0}, t1 = geo::ReachOnWgs84(t0, 0, 200), t2 = geo::ReachOnWgs84(t0, 90, 3);
  const geo::tEarthShape track{t0, t1, t2};
  const geo::tEarthShape outline = geo::BuildCorridor(track, 2, geo::kFlat, kW, false);
  const long double shorter = std::min(geo::SolveLineOnWgs84(t0, t1).Length, geo::SolveLineOnWgs84(t1, t2).Length);
  const long double limit = std::sqrt(kW * kW + shorter * shorter);
  EXPECT_NEAR(static_cast<double>(geo::SolveLineOnWgs84(t1, outline[1]).Length), static_cast<double>(limit),
              1e-6);  // tolerance in metres
  for (std::size_t i = 0; i < geo::OutlineLength(outline); ++i) {
    long double nearest = 1e30L;
    for (const geo::tGeoPoint& t : track) nearest = std::min(nearest, geo::SolveLineOnWgs84(t, outline[i]).Length);
    EXPECT_LT(static_cast<double>(nearest), static_cast<double>(limit) + 1e-6) << i;  // tolerance in metres
  }
}

// 100 m from a point along `heading`, then straight back 150 m along the same geodesic.
geo::tEarthShape StraightBack(double heading) {
  const geo::tGeoPoint start{45.0L, 7.0L, 0};
  const geo::tGeoPoint turn = geo::ReachOnWgs84(start, heading, 100);
  return {start, turn, geo::ReachOnWgs84(start, geo::BearingSum(heading, 180), 50)};
}

bool HoldsPointNear(const geo::tEarthShape& outline, const geo::tGeoPoint& expected, double metres) {
  for (const geo::tGeoPoint& p : outline) {
    if (geo::IsTerminator(p)) break;
    if (geo::SolveLineOnWgs84(p, expected).Length < metres) return true;
  }
  return false;
}

// A straight reversal turns by 180 degrees both ways. Whichever way the track heads, the
// walk along the track takes it as a left turn, whose arc is the cap round the turn, and
// the walk back as a right turn, whose mitre is limited by the shorter leg; no division by
// zero and no side left without its cap.
TEST(BuildCorridor, a_straight_reversal_has_its_cap_and_a_limited_mitre_whichever_way_it_heads) {
  for (const double heading : {0.0, 90.0, 180.0, 270.0, 359.9999, 0.0001, 45.0, 225.0}) {
    SCOPED_TRACE(::testing::Message() << "heading " << heading);
    const geo::tEarthShape track = StraightBack(heading);
    const geo::tEarthShape outline = geo::BuildCorridor(track, 2, geo::kRound, kW, false);
    const geo::GeodesicLine in = geo::SolveLineOnWgs84(track[0], track[1]);
    EXPECT_TRUE(HoldsPointNear(outline, geo::ReachOnWgs84(track[1], in.Fwd, kW), 1e-6)) << "no cap at the turn";
    const long double shorter = std::min(in.Length, geo::SolveLineOnWgs84(track[1], track[2]).Length);
    const geo::tGeoPoint mitre =
        geo::ReachOnWgs84(track[1], geo::BearingSum(in.Fwd, 180), std::sqrt(kW * kW + shorter * shorter));
    EXPECT_TRUE(HoldsPointNear(outline, mitre, 0.01)) << "no limited mitre on the way back";  // tolerance in metres
  }
}

// The least geodesic distance (metres) from `point` to the track, its edges sampled every
// half metre: within 1.3 mm of the true distance for points 25 m off.
long double DistanceToTrack(const geo::tEarthShape& track, const geo::tGeoPoint& point) {
  long double least = INFINITY;
  for (std::size_t i = 0; i + 1 < track.size(); ++i) {
    const geo::GeodesicLine edge = geo::SolveLineOnWgs84(track[i], track[i + 1]);
    for (long double along = 0; along <= edge.Length; along += 0.5L)
      least = std::min(least, geo::SolveLineOnWgs84(geo::ReachOnWgs84(track[i], edge.Fwd, along), point).Length);
    least = std::min(least, geo::SolveLineOnWgs84(track[i + 1], point).Length);
  }
  return least;
}

// A point at a pole has no direction of its own: bearings there are reckoned from the
// meridian of its longitude. From it, to it and through it, with any longitude, every
// outline point lies the width from the track, caps included.
TEST(BuildCorridor, tracks_from_to_and_through_a_pole_keep_every_point_the_width_away) {
  const geo::tEarthShape tracks[] = {
      {{90, 0, 0}, {89.999L, 0, 0}},
      {{90, 30, 0}, {89.999L, 0, 0}},
      {{89.999L, 0, 0}, {90, -120, 0}},
      {{-90, 10, 0}, {-89.999L, 45, 0}},
      {{89.999L, 0, 0}, {90, 30, 0}, {89.999L, 180, 0}},  // straight through
      {{89.999L, 0, 0}, {90, 77, 0}, {89.999L, 90, 0}},   // a right angle at the pole
      {{-89.999L, 20, 0}, {-90, 0, 0}, {-89.999L, -70, 0}},
  };
  for (const geo::tEarthShape& track : tracks) {
    for (const std::int32_t ends : {geo::kFlat, geo::kRound, geo::kPointed}) {
      SCOPED_TRACE(::testing::Message() << track.size() << " points from " << static_cast<double>(track[0].Lat) << ","
                                        << static_cast<double>(track[0].Lon) << ", end shape " << ends);
      const geo::tEarthShape outline =
          geo::BuildCorridor(track, static_cast<std::int32_t>(track.size()) - 1, ends, kW, false);
      for (std::size_t i = 0; !geo::IsTerminator(outline[i]); ++i) {
        ASSERT_NEAR(static_cast<double>(DistanceToTrack(track, outline[i])), kW, 0.01)
            << "outline point " << i;  // tolerance in metres
      }
    }
  }
}

// 150,000 points along the equator: the count of points times vertices done that
// progress is worked out from passes 2^32 on the way, which a 32-bit size_t would wrap.
TEST(BuildCorridor, progress_counts_up_to_all_points_on_a_long_track) {
  constexpr std::size_t kPoints = 150'000;
  geo::tEarthShape track;
  for (std::size_t i = 0; i < kPoints; ++i) track.push_back({0, static_cast<long double>(i) * 0.0001L, 0});
  std::vector<std::size_t> done;
  geo::CorridorBuildOptions options;
  options.threads = 1;
  options.progress = [&](std::size_t d, std::size_t all) {
    EXPECT_EQ(all, kPoints);
    done.push_back(d);
  };
  geo::BuildCorridor(track, kPoints - 1, geo::kFlat, kW, false, options);
  ASSERT_GT(done.size(), 2u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_LT(done.front(), kPoints);
  EXPECT_EQ(done.back(), kPoints);
}

TEST(BuildCorridor, repeated_points_are_skipped) {
  const geo::tEarthShape plain{{50, 8, 0}, {50.001L, 8.002L, 0}, {50.003L, 8.002L, 0}};
  const geo::tEarthShape repeated{plain[0], plain[0], plain[1], plain[1], plain[1], plain[2], plain[2]};
  for (std::int32_t shape : {geo::kFlat, geo::kRound, geo::kPointed}) {
    EXPECT_EQ(geo::BuildCorridor(repeated, 6, shape, kW, true), geo::BuildCorridor(plain, 2, shape, kW, true));
  }
}

TEST(BuildCorridor, fewer_than_two_distinct_points_is_a_clear_error) {
  const geo::tEarthShape one{{50, 8, 0}, {50, 8, 1}, {50, 8, 0}};
  for (std::int32_t last : {-1, 0, 2}) {
    SCOPED_TRACE(last);
    try {
      geo::BuildCorridor(one, last, geo::kFlat, kW, false);
      ADD_FAILURE() << "no error";
    } catch (const geo::TrackShapeError& e) {
      EXPECT_STREQ(e.what(), "The track needs at least two different points");
    }
  }
  EXPECT_THROW(geo::BuildCorridor(kTwoPoints, 2, geo::kFlat, kW, false), geo::TrackShapeError);  // index past the end
}

TEST(BuildCorridor, codes_are_ignored_and_the_track_is_unchanged) {
  geo::tEarthShape coded = {{48, 16, 1}, {48.001L, 16.001L, 0}, {48.002L, 16.0005L, 1}};
  const geo::tEarthShape copy = coded;
  geo::tEarthShape uncoded = coded;
  for (geo::tGeoPoint& p : uncoded) p.Code = 0;
  const geo::tEarthShape outline = geo::BuildCorridor(coded, 2, geo::kRound, kW, true);
  EXPECT_EQ(coded, copy);
  EXPECT_EQ(outline, geo::BuildCorridor(uncoded, 2, geo::kRound, kW, true));
  for (std::size_t i = 0; i < geo::OutlineLength(outline); ++i) ASSERT_EQ(outline[i].Code, 0);
}

TEST(BuildCorridor, zero_and_negative_widths_pass_through) {
  const geo::tEarthShape zero = geo::BuildCorridor(kTwoPoints, 1, geo::kRound, 0, true);
  ExpectSamePoint(zero[0], kTwoPoints[0], 1e-12);  // tolerance in degrees
  const geo::tEarthShape negative = geo::BuildCorridor(kTwoPoints, 1, geo::kFlat, -kW, false);
  // A negative width puts the right-hand walk on the left.
  ExpectSamePoint(negative[0],
                  geo::ReachOnWgs84(kTwoPoints[0],
                                    geo::BearingSum(geo::SolveLineOnWgs84(kTwoPoints[0], kTwoPoints[1]).Fwd, -90), kW),
                  1e-12);  // tolerance in degrees
  EXPECT_EQ(geo::OutlineLength(negative), 4u);
}

TEST(BuildCorridor, long_outlines_grow_the_result) {
  // A zigzag of sharp left turns: each vertex adds an arc on the outer side.
  geo::tEarthShape zigzag;
  for (int i = 0; i < 4000; ++i) zigzag.push_back({i * 0.0001L, (i % 2) * 0.002L, 0});
  const geo::tEarthShape outline = geo::BuildCorridor(zigzag, 3999, geo::kRound, kW, false);
  const std::size_t count = geo::OutlineLength(outline);
  EXPECT_GT(count, geo::kCorridorCapacity);
  EXPECT_EQ(outline.size(), count + 1);
}

TEST(BuildCorridor, float_faults_in_the_track_raise_float_errors) {
  const geo::tEarthShape bad{{48, 16, 0}, {NAN, 16, 0}};
  EXPECT_THROW(geo::BuildCorridor(bad, 1, geo::kFlat, kW, false), errors::FloatError);
  EXPECT_THROW(geo::BuildCorridor(kTwoPoints, 1, geo::kRound, INFINITY, false), errors::FloatError);
}

}  // namespace
}  // namespace brellum
