// Track points placed so that the builder's own inverse solution gives a bearing to the
// last bit: tracks whose turns are exact whole degrees, for the tests of the thresholds
// and arcs that depend on exact equality.
#pragma once

#include <gtest/gtest.h>

#include "geo/geodesic.h"

namespace brellum::testing {

// A point about `dist` metres from `from` whose inverse bearing from `from` is exactly
// `bearing` (degrees): bisection on its latitude, as long as the bearing keeps rounding
// elsewhere.
inline geo::tGeoPoint PointAtExactBearing(const geo::tGeoPoint& from, double bearing, long double dist) {
  const geo::tGeoPoint guess = geo::ReachOnWgs84(from, bearing, dist);
  long double lo = guess.Lat - 1e-6L, hi = guess.Lat + 1e-6L;
  const bool rising =
      geo::SolveLineOnWgs84(from, {lo, guess.Lon, 0}).Fwd < geo::SolveLineOnWgs84(from, {hi, guess.Lon, 0}).Fwd;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    const double fwd = geo::SolveLineOnWgs84(from, {mid, guess.Lon, 0}).Fwd;
    if (fwd == bearing) return {mid, guess.Lon, 0};
    if ((fwd < bearing) == rising)
      lo = mid;
    else
      hi = mid;
  }
  ADD_FAILURE() << "no point at exactly " << bearing << " degrees";
  return guess;
}

// An eastward start along the equator (bearing exactly 90 degrees), then a second leg of
// 1000 m leaving at exactly `secondBearing`: the turn at the middle point is exactly
// secondBearing − 90 degrees, folded into [−180, 180].
inline geo::tEarthShape TrackTurningTo(double secondBearing) {
  const geo::tGeoPoint t0{0, 0, 0}, t1{0, 0.01L, 0};
  EXPECT_EQ(geo::SolveLineOnWgs84(t0, t1).Fwd, 90);
  return {t0, t1, PointAtExactBearing(t1, secondBearing, 1000)};
}

}  // namespace brellum::testing
