#include "geo/gnomonic_frame.h"

#include <algorithm>
#include <cmath>

#include "geo/angles.h"
#include "geo/ellipsoid.h"
#include "geo/work_at_once.h"

namespace brellum::geo {
namespace {

using Vector = std::array<double, 3>;

constexpr double kMeanRadius = 6371008.8;  // metres
constexpr double kLeastCosine = 0.5;       // cos 60°: the frame's reach
// Independent of the thread count, because rounding depends on how the sums are grouped.
constexpr std::size_t kPointsPerBlock = std::size_t{1} << 16;

double Dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector Normalised(const Vector& v) {
  const double length = std::sqrt(Dot(v, v));
  return {v[0] / length, v[1] / length, v[2] / length};
}

// The unit vector from the earth's centre towards a point (degrees). The angles are
// rounded to double first: the frame keeps doubles, and a double's sine and cosine
// cost a fraction of a long double's.
Vector Direction(long double lat, long double lon) {
  const double phi = static_cast<double>(lat * kDegToRad), lambda = static_cast<double>(lon * kDegToRad);
  const double cosPhi = std::cos(phi);
  return {cosPhi * std::cos(lambda), cosPhi * std::sin(lambda), std::sin(phi)};
}

}  // namespace

GnomonicFrame::GnomonicFrame(const Vector& centre) : centre_(centre) {
  // East and north at the centre; at a pole any pair of perpendicular axes will do.
  const double horizontal = std::hypot(centre[0], centre[1]);
  east_ = horizontal > 0 ? Vector{-centre[1] / horizontal, centre[0] / horizontal, 0} : Vector{0, 1, 0};
  // The cross product of centre and east, already of unit length because the two are perpendicular
  // unit vectors.
  north_ = {centre[1] * east_[2] - centre[2] * east_[1], centre[2] * east_[0] - centre[0] * east_[2],
            centre[0] * east_[1] - centre[1] * east_[0]};
}

GnomonicFrame GnomonicFrame::AboutPoints(const std::vector<const tGeoPoint*>& points, unsigned threads) {
  std::vector<Vector> blockSums(BlockCount(points.size(), kPointsPerBlock), Vector{0, 0, 0});
  WorkInBlocks(points.size(), kPointsPerBlock, threads, [&](std::size_t block, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const Vector d = Direction(points[i]->Lat, points[i]->Lon);
      for (int k = 0; k < 3; ++k) blockSums[block][k] += d[k];
    }
  });
  Vector sum{0, 0, 0};
  for (const Vector& blockSum : blockSums)
    for (int k = 0; k < 3; ++k) sum[k] += blockSum[k];
  // Directions that cancel out exactly have no mean, and Normalised would divide by zero.
  if (Dot(sum, sum) == 0) throw FrameRangeError("The track is spread too far over the earth for a merged corridor");
  const GnomonicFrame frame(Normalised(sum));
  // The projections are dropped: this pass is for Forward's range check, which needs the finished
  // centre.
  WorkInBlocks(points.size(), kPointsPerBlock, threads, [&](std::size_t, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) frame.Forward(points[i]->Lat, points[i]->Lon);
  });
  return frame;
}

FramePoint GnomonicFrame::Forward(long double lat, long double lon) const {
  const Vector d = Direction(lat, lon);
  const double towardsCentre = Dot(d, centre_);
  // Written as a negation so that a NaN is refused too.
  if (!(towardsCentre >= kLeastCosine))
    throw FrameRangeError("The merged corridor would reach more than 6,600 km from the middle of the track");
  return {kMeanRadius * Dot(d, east_) / towardsCentre, kMeanRadius * Dot(d, north_) / towardsCentre, kNoSource};
}

tGeoPoint GnomonicFrame::Reverse(const FramePoint& p) const {
  const double u = p.x / kMeanRadius, v = p.y / kMeanRadius;
  // The sum has component 1 along the centre, so its length cannot vanish; x equal to kMeanRadius
  // with y 0 gives a direction 45° from the centre.
  const Vector d = Normalised({centre_[0] + u * east_[0] + v * north_[0], centre_[1] + u * east_[1] + v * north_[1],
                               centre_[2] + u * east_[2] + v * north_[2]});
  const long double lat = std::atan2(static_cast<long double>(d[2]), std::hypot(static_cast<long double>(d[0]), d[1]));
  const long double lon = std::atan2(static_cast<long double>(d[1]), static_cast<long double>(d[0]));
  return {lat / kDegToRad, lon / kDegToRad, 0};
}

double GnomonicFrame::Reach(const FramePoint& p, long double lat, double distance) const {
  const EllipsoidShape wgs84 = GetEllipsoidShape(kWgs84);
  const double a = static_cast<double>(wgs84.SemiMajor), f = static_cast<double>(wgs84.Flattening);
  const double eSquared = f * (2 - f), leastRadius = a * (1 - eSquared);  // the meridian's, at the equator
  // The meridian's radius of curvature grows from the equator to the poles; on the way
  // the latitude changes by at most the distance over its least radius.
  const double nearestEquator = std::max(0.0, std::fabs(static_cast<double>(lat * kDegToRad)) - distance / leastRadius);
  const double sine = std::sin(nearestEquator);
  const double meridianRadius = leastRadius / std::pow(1 - eSquared * sine * sine, 1.5);
  const double arc = std::atan(std::hypot(p.x, p.y) / kMeanRadius) + distance / leastRadius;
  if (!(arc < kPi / 2)) return HUGE_VAL;
  const double cosine = std::cos(arc);
  // A part in a billion, and a micrometre, for the rounding of the corners placed.
  return distance * (kMeanRadius / meridianRadius) / (cosine * cosine) * (1 + 1e-9) + 1e-6;
}

bool GnomonicFrame::HoldsPole(bool north, FramePoint& where) const {
  const Vector pole{0, 0, north ? 1.0 : -1.0};
  const double towardsCentre = Dot(pole, centre_);
  // A wider limit than Forward's: with the centre at 20° north, the north pole is 70° away, yet
  // sin 20° ≈ 0.34 passes. On false, `where` stays unchanged.
  if (towardsCentre <= 0) return false;
  where = {kMeanRadius * Dot(pole, east_) / towardsCentre, kMeanRadius * Dot(pole, north_) / towardsCentre, kNoSource};
  return true;
}

}  // namespace brellum::geo
