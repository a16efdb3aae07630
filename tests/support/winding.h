// Winding numbers of rings of points given in degrees around a point, in the plane
// tangent to the sphere at that point (an orthographic view, which keeps every ring
// of the near hemisphere winding as it does on the sphere, poles and the 180th
// meridian included). Independent of Brellum's own frames.
#pragma once

#include <cmath>
#include <vector>

#include "geo/geo_types.h"

namespace brellum::testing {

// How often the ring winds anticlockwise around p (its first point is not repeated).
inline int WindingAround(const std::vector<geo::tGeoPoint>& ring, const geo::tGeoPoint& p) {
  const double rad = 3.141592653589793 / 180;
  const double phi0 = static_cast<double>(p.Lat) * rad, lambda0 = static_cast<double>(p.Lon) * rad;
  auto view = [&](const geo::tGeoPoint& q) {
    const double phi = static_cast<double>(q.Lat) * rad, dl = static_cast<double>(q.Lon) * rad - lambda0;
    return std::atan2(std::cos(phi0) * std::sin(phi) - std::sin(phi0) * std::cos(phi) * std::cos(dl),
                      std::cos(phi) * std::sin(dl));
  };
  double turned = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    double step = view(ring[(i + 1) % ring.size()]) - view(ring[i]);
    if (step > 3.141592653589793) step -= 2 * 3.141592653589793;
    if (step < -3.141592653589793) step += 2 * 3.141592653589793;
    turned += step;
  }
  return static_cast<int>(std::lround(turned / (2 * 3.141592653589793)));
}

}  // namespace brellum::testing
