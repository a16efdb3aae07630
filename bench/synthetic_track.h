// A synthetic GPS track for benchmarks: steps of about 10 m with gentle, sometimes
// sharp turns, as a logger on a winding road records them. Seeded, so every run
// measures the same track.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>

#include "geo/geo_types.h"

namespace brellum::bench {

inline geo::tEarthShape SyntheticTrack(std::size_t points, unsigned seed = 42) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> turn(0, 12);
  std::uniform_real_distribution<double> step(5, 15);
  geo::tEarthShape track;
  track.reserve(points);
  long double lat = 46.5L, lon = 7.5L;
  double heading = 30;
  constexpr double kDegreesPerMetre = 1 / 111320.0;
  for (std::size_t i = 0; i < points; ++i) {
    track.push_back({lat, lon, 0});
    heading += turn(random);
    const double metres = step(random);
    const double radians = heading * 3.141592653589793 / 180;
    lat += metres * std::cos(radians) * kDegreesPerMetre;
    lon += metres * std::sin(radians) * kDegreesPerMetre / std::cos(static_cast<double>(lat) * 3.141592653589793 / 180);
  }
  return track;
}

}  // namespace brellum::bench
