#include "geo/outline_crossing.h"

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/algorithms/remove_spikes.hpp>
#include <boost/geometry/algorithms/unique.hpp>

#include <vector>

#include "geo/frame_polygon.h"

namespace brellum::geo {

namespace bg = boost::geometry;

bool CrossesItself(const GeoRing& ring) {
  if (ring.size() < 4) return false;
  std::vector<const tGeoPoint*> points;
  points.reserve(ring.size());
  for (const tGeoPoint& p : ring) points.push_back(&p);
  try {
    const GnomonicFrame frame = GnomonicFrame::AboutPoints(points);
    FramePolygon polygon;
    polygon.outer().reserve(ring.size() + 1);
    for (const tGeoPoint& p : ring) polygon.outer().push_back(frame.Forward(p.Lat, p.Lon));
    bg::correct(polygon);
    // Repeated corners and spikes meet their neighbours without crossing; left in,
    // they would count. The test stops at the first crossing it finds.
    bg::unique(polygon);
    bg::remove_spikes(polygon);
    return bg::intersects(polygon);
  } catch (const FrameRangeError&) {
    return false;
  }
}

}  // namespace brellum::geo
