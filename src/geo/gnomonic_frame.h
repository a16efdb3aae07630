// A plane frame for the points of one corridor: the gnomonic projection of a sphere
// of the earth's mean radius, about the middle of the points (latitudes are taken as
// they are, geodetic). Every great circle is a straight line in it, so edges between
// projected points stand for great-circle arcs, and where two such edges cross, the
// crossing is where the two arcs cross, whatever the centre. Against the crossing of
// geodesics on WGS 84 that is off by at most 0.06 mm for edges of 1 km, 6 mm for
// edges of 10 km, growing as the square of the length (measured in the merged
// corridor's reference test).
//
// Near the centre the frame's units are metres; they stretch away from it. Points
// more than 60 degrees of arc from the centre are refused: the frame would stretch
// them more than fourfold, and it cannot hold the far hemisphere at all. The frame
// is unaware of longitude wrapping, so tracks over the 180th meridian or near a pole
// project as any other.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "errors/errors.h"
#include "geo/geo_types.h"

namespace brellum::geo {

inline constexpr std::size_t kNoSource = std::numeric_limits<std::size_t>::max();

// Metres east and north of a frame's centre (near it). A point remembers which geodesic
// point it was projected from (`source`), so that the corners of a union that are not
// crossings are written back as the exact points they came from; points made in the
// frame (crossings) have none.
struct FramePoint {
  double x = 0;
  double y = 0;
  std::size_t source = kNoSource;
};

// A point lies too far from the frame's centre to be projected.
class FrameRangeError : public errors::Error {
 public:
  using errors::Error::Error;
};

class GnomonicFrame {
 public:
  // The frame about the normalised mean of the points' directions from the earth's
  // centre. Raises FrameRangeError when a point lies too far from it. The directions are
  // summed in fixed blocks of points shared between `threads`, so the frame is the same
  // on any number of them.
  static GnomonicFrame AboutPoints(const std::vector<const tGeoPoint*>& points, unsigned threads = 1);

  // Projects a point (degrees); raises FrameRangeError beyond 60 degrees of arc.
  FramePoint Forward(long double lat, long double lon) const;
  // The point (degrees, longitude in [−180, 180]) whose projection is p.
  tGeoPoint Reverse(const FramePoint& p) const;
  // How far from p, the projection of a point at latitude `lat` (degrees), the
  // projection of any point within `distance` metres of that point on WGS 84 lies at
  // most: the distance stretched by the most that the way there may stretch it, the
  // frame's sphere against the ellipsoid along a meridian (whose radius of curvature
  // is the smaller) and the projection's square of the secant of the arc from the
  // centre. Infinite where that arc may reach a quarter turn.
  double Reach(const FramePoint& p, long double lat, double distance) const;
  // Whether the pole (north when `north`) lies within the frame, and where.
  bool HoldsPole(bool north, FramePoint& where) const;

 private:
  using Vector = std::array<double, 3>;
  explicit GnomonicFrame(const Vector& centre);
  Vector centre_, east_, north_;
};

}  // namespace brellum::geo
