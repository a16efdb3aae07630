// Makes the table of reference geodesics (geodesic_reference.h) with GeographicLib's
// direct solution on WGS 84, for a fixed, seeded set of lines. Short lines run 1 m to
// 20 km at latitudes up to ±89 degrees; long lines run up to 19,000 km, which keeps
// them well away from nearly antipodal points.
#pragma once

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "geo/geodesic_reference.h"

namespace brellum::testing {

inline void AppendReferenceLines(std::vector<ReferenceLine>& lines, std::mt19937_64& random, char kind, int count,
                                 double minMetres, double maxMetres) {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  std::uniform_real_distribution<double> lat(-89, 89), lon(-180, 180), azi(0, 360), unit(0, 1);
  for (int i = 0; i < count; ++i) {
    ReferenceLine l{kind, lat(random), lon(random), azi(random), 0, 0, 0, 0};
    // Distances spread evenly on a logarithmic scale.
    l.s12 = minMetres * std::pow(maxMetres / minMetres, unit(random));
    wgs84.Direct(l.lat1, l.lon1, l.azi1, l.s12, l.lat2, l.lon2, l.azi2);
    lines.push_back(l);
  }
}

inline std::vector<ReferenceLine> MakeReferenceLines() {
  std::vector<ReferenceLine> lines;
  std::mt19937_64 random(20261214);
  AppendReferenceLines(lines, random, 'S', 10000, 1, 20e3);
  AppendReferenceLines(lines, random, 'L', 1000, 20e3, 19000e3);
  return lines;
}

}  // namespace brellum::testing
