// A local map of the earth about a centre point: north up at the centre, true
// proportions there. Plane coordinates are metres east (x) and north (y) of the centre by
// the azimuthal equidistant projection, scaled by the WGS 84 radii of curvature at the
// centre (the prime vertical's east, the meridian's north): every point lies at its
// distance and bearing from the centre, near the poles too, where a circle round the pole
// stays a circle. Lengths elsewhere are off by about (distance / earth radius)² / 6 and
// by the ellipsoid's change of curvature: well under 1 % over a few hundred kilometres.
//
// Longitudes are taken as offsets from the centre's within (-180°, 180°], so a track
// across the 180° meridian stays together instead of spreading across the world.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "geo/geo_types.h"

namespace brellum::picture {

struct PlanePoint {
  double x = 0;  // metres east of the centre
  double y = 0;  // metres north of the centre
};

using PlanePath = std::vector<PlanePoint>;

// The smallest box holding the points added to it; empty until the first.
struct PlaneBox {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;

  bool Empty() const { return minX > maxX; }
  void Add(PlanePoint p);
  PlanePoint Centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

// The longitude difference a - b folded into (-180, 180] (degrees).
double LongitudeOffset(long double a, long double b);

class LocalProjection {
 public:
  // About a centre (degrees).
  LocalProjection(double centreLat = 0, double centreLon = 0);

  // A projection about the middle of the points' extent, the longitudes taken about the
  // first point's; about 0, 0 when there are none.
  static LocalProjection About(std::span<const std::span<const geo::tGeoPoint>> shapes);

  PlanePoint ToPlane(long double lat, long double lon) const;
  PlanePoint ToPlane(const geo::tGeoPoint& p) const { return ToPlane(p.Lat, p.Lon); }

  double CentreLat() const { return centreLat_; }
  double CentreLon() const { return centreLon_; }

 private:
  double centreLat_, centreLon_;
  double metresPerRadianEast_, metresPerRadianNorth_;
  double sinCentreLat_, cosCentreLat_;
};

}  // namespace brellum::picture
