#include "picture/local_view.h"

#include <algorithm>
#include <cmath>

namespace brellum {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadian = kPi / 180;
// WGS 84: semi-major axis (metres) and flattening.
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);
constexpr double kLatitudeLimit = 89.9;

}  // namespace

void PlaneBox::Add(PlanePoint p) {
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

double LongitudeOffset(long double a, long double b) {
  double offset = std::fmod(static_cast<double>(a - b), 360.0);
  if (offset > 180) offset -= 360;
  if (offset <= -180) offset += 360;
  return offset;
}

LocalProjection::LocalProjection(double centreLat, double centreLon) : centreLat_(centreLat), centreLon_(centreLon) {
  const double phi = std::clamp(centreLat, -kLatitudeLimit, kLatitudeLimit) * kRadian;
  const double w2 = 1 - kEccentricitySquared * std::sin(phi) * std::sin(phi);
  const double primeVertical = kSemiMajor / std::sqrt(w2);
  const double meridian = kSemiMajor * (1 - kEccentricitySquared) / (w2 * std::sqrt(w2));
  metresPerRadianEast_ = primeVertical * std::cos(phi);
  metresPerRadianNorth_ = meridian;
}

LocalProjection LocalProjection::About(std::initializer_list<std::span<const tGeoPoint>> shapes) {
  const tGeoPoint* reference = nullptr;
  double minLat = 0, maxLat = 0, minOffset = 0, maxOffset = 0;
  for (const auto& shape : shapes) {
    for (const tGeoPoint& p : shape) {
      if (reference == nullptr) {
        reference = &p;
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
  const double centreLon = static_cast<double>(reference->Lon) + (minOffset + maxOffset) / 2;
  return LocalProjection((minLat + maxLat) / 2, LongitudeOffset(centreLon, 0));
}

PlanePoint LocalProjection::ToPlane(long double lat, long double lon) const {
  return {LongitudeOffset(lon, centreLon_) * kRadian * metresPerRadianEast_,
          (static_cast<double>(lat) - centreLat_) * kRadian * metresPerRadianNorth_};
}

tGeoPoint LocalProjection::ToGeo(PlanePoint p) const {
  const double lat = centreLat_ + p.y / metresPerRadianNorth_ / kRadian;
  const double lon = LongitudeOffset(centreLon_ + p.x / metresPerRadianEast_ / kRadian, 0);
  return {lat, lon, 0};
}

}  // namespace brellum
