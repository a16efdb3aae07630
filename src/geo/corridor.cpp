/*
 * Small helpers for the corridor types; ContinueLongitudes changes its ring in place, while the
 * others only read.
 */
#include "geo/corridor.h"

namespace brellum::geo {

EndShape EndShapeOfIndex(std::int32_t index) {
  switch (index) {
    case kFlat: return EndShape::Flat;
    case kRound: return EndShape::Round;
    case kPointed: return EndShape::Pointed;
    default: return EndShape::None;
  }
}

std::size_t Corridor::PointCount() const {
  std::size_t count = 0;
  for (const CorridorPart& part : Parts) {
    count += part.Outer.size();
    for (const GeoRing& hole : part.Holes) count += hole.size();
  }
  return count;
}

void ContinueLongitudes(GeoRing& ring, long double previousLon) {
  for (tGeoPoint& p : ring) {
    while (p.Lon - previousLon > 180) p.Lon -= 360;
    while (p.Lon - previousLon < -180) p.Lon += 360;
    // The next point is measured from this one as already turned, so longitudes may run past 180:
    // after 179, -179 becomes 181.
    previousLon = p.Lon;
  }
}

}  // namespace brellum::geo
