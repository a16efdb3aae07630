// Synthetic GPS logs of the kinds that strain a merged corridor, seeded so that every
// run measures (and every test checks) the same points: a walk logged once a second
// whose fixes scatter 1–5 m about the path, and a receiver at rest whose fixes wander
// over a 20 m square.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

#include "geo/geo_types.h"

namespace brellum::bench {

inline constexpr double kMetresPerDegreeOfLatitude = 111320;

// A point `east` and `north` metres from (lat, lon), on a sphere: good enough for
// scattering fixes over a few metres or laying out a walk.
inline geo::tGeoPoint Moved(long double lat, long double lon, double east, double north) {
  const double latitudeRadians = static_cast<double>(lat) * 3.141592653589793 / 180;
  return {lat + north / kMetresPerDegreeOfLatitude,
          lon + east / (kMetresPerDegreeOfLatitude * std::cos(latitudeRadians)), 0};
}

// A walker at 1.4 m/s logged each second. Each fix lies 1–5 m from the path, the error
// wandering from fix to fix as a receiver's does, rather than jumping.
inline geo::tEarthShape WalkingTrack(std::size_t points, unsigned seed = 11) {
  constexpr double kRadiansPerDegree = 3.141592653589793 / 180;
  std::mt19937_64 random(seed);
  std::normal_distribution<double> turn(0, 6 * kRadiansPerDegree), errorTurn(0, 15 * kRadiansPerDegree),
      errorGrowth(0, 0.3);
  geo::tEarthShape track;
  track.reserve(points);
  geo::tGeoPoint path{47.2L, 8.3L, 0};
  double heading = 0, error = 3, errorDirection = 0;
  for (std::size_t i = 0; i < points; ++i) {
    track.push_back(Moved(path.Lat, path.Lon, error * std::sin(errorDirection), error * std::cos(errorDirection)));
    heading += turn(random);
    path = Moved(path.Lat, path.Lon, 1.4 * std::sin(heading), 1.4 * std::cos(heading));
    errorDirection += errorTurn(random);
    error = std::clamp(error + errorGrowth(random), 1.0, 5.0);
  }
  return track;
}

// A receiver standing still: fixes spread evenly over a square of `side` metres.
inline geo::tEarthShape RestingReceiver(std::size_t points, double side = 20, unsigned seed = 5) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> across(0, side);
  geo::tEarthShape track;
  track.reserve(points);
  for (std::size_t i = 0; i < points; ++i) {
    const double east = across(random), north = across(random);
    track.push_back(Moved(46.95L, 7.45L, east, north));
  }
  return track;
}

}  // namespace brellum::bench
