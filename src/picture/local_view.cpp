/*
 * Maps latitudes and longitudes to plane metres around a centre. About finds the middle of all the
 * given shapes and builds the projection there, the constructor works out the ellipsoid's scale at
 * that latitude once, and ToPlane reuses it for each point. LongitudeOffset serves both steps, so
 * shapes across the 180° meridian stay in one piece.
 */
#include "picture/local_view.h"

#include <algorithm>
#include <cmath>

#include "geo/angles.h"
#include "geo/ellipsoid.h"

namespace brellum::picture {
namespace {

constexpr double kRadian = geo::kDegToRadDouble;

}  // namespace

void PlaneBox::Add(PlanePoint p) {
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

double LongitudeOffset(long double a, long double b) {
  // Subtracting before narrowing to double keeps the digits of small differences. The remainder
  // lies within ±360, so one correction is enough to reach the range above -180 up to 180: 179
  // against -179 gives 358, then -2.
  double offset = std::fmod(static_cast<double>(a - b), 360.0);
  if (offset > 180) offset -= 360;
  if (offset <= -180) offset += 360;
  return offset;
}

LocalProjection::LocalProjection(double centreLat, double centreLon) : centreLat_(centreLat), centreLon_(centreLon) {
  static const geo::EllipsoidShape wgs84 = geo::GetEllipsoidShape(geo::kWgs84);
  const auto semiMajor = static_cast<double>(wgs84.SemiMajor);
  const auto eccentricitySquared = static_cast<double>(wgs84.Flattening * (2 - wgs84.Flattening));
  const double phi = centreLat * kRadian;
  const double w2 = 1 - eccentricitySquared * std::sin(phi) * std::sin(phi);
  // These are the ellipsoid's radii of curvature, along the parallel's direction and along the
  // meridian. At the equator w2 is 1, giving about 6378137 m east and 6335439 m north.
  metresPerRadianEast_ = semiMajor / std::sqrt(w2);
  metresPerRadianNorth_ = semiMajor * (1 - eccentricitySquared) / (w2 * std::sqrt(w2));
  sinCentreLat_ = std::sin(phi);
  cosCentreLat_ = std::cos(phi);
}

LocalProjection LocalProjection::About(std::span<const std::span<const geo::tGeoPoint>> shapes) {
  const geo::tGeoPoint* reference = nullptr;
  double minLat = 0, maxLat = 0, minOffset = 0, maxOffset = 0;
  for (const auto& shape : shapes) {
    for (const geo::tGeoPoint& p : shape) {
      if (reference == nullptr) {
        reference = &p;
        // Only the latitudes need a first value; the offsets rightly start at 0, the reference's
        // offset from itself.
        minLat = maxLat = static_cast<double>(p.Lat);
      }
      const double offset = LongitudeOffset(p.Lon, reference->Lon);
      minLat = std::min(minLat, static_cast<double>(p.Lat));
      maxLat = std::max(maxLat, static_cast<double>(p.Lat));
      minOffset = std::min(minOffset, offset);
      maxOffset = std::max(maxOffset, offset);
    }
  }
  if (reference == nullptr) return LocalProjection(0, 0);
  // Averaging offsets instead of longitudes keeps the centre among the points: 179 and -177 have
  // offsets 0 and 4, so the centre is 181, folded below to -179. A plain mean would give 1, the
  // far side of the globe.
  const double centreLon = static_cast<double>(reference->Lon) + (minOffset + maxOffset) / 2;
  return LocalProjection((minLat + maxLat) / 2, LongitudeOffset(centreLon, 0));
}

PlanePoint LocalProjection::ToPlane(long double lat, long double lon) const {
  // Azimuthal equidistant on the unit sphere, written so that short distances keep their
  // digits: east = cos φ sin Δλ, north = sin(φ − φ0) + 2 sin φ0 cos φ sin²(Δλ / 2).
  const double phi = static_cast<double>(lat) * kRadian, dLambda = LongitudeOffset(lon, centreLon_) * kRadian;
  const double halfSin = std::sin(dLambda / 2);
  const double east = std::cos(phi) * std::sin(dLambda);
  const double north = std::sin(phi - centreLat_ * kRadian) + 2 * sinCentreLat_ * std::cos(phi) * halfSin * halfSin;
  const double cosArc = sinCentreLat_ * std::sin(phi) + cosCentreLat_ * std::cos(phi) * std::cos(dLambda);
  const double sinArc = std::hypot(east, north);
  // Here east and north have the sine of the arc as their length, and this factor turns it into
  // the arc itself: at 90° it is about 1.571. At the centre the sine is 0, so the limit 1 stands
  // in for 0 / 0.
  const double stretch = sinArc > 0 ? std::atan2(sinArc, cosArc) / sinArc : 1;
  return {stretch * east * metresPerRadianEast_, stretch * north * metresPerRadianNorth_};
}

}  // namespace brellum::picture
