/*
 * Works out the points that a corridor's ends need, the turns its bends take and the track points
 * worth walking. The functions share no state, but the counts are reckoned without solving
 * geodesics, so ArcPointCount must change together with ForEachArcBearingOfTurn, and CapPointCount
 * with CapPoints.
 */
#include "geo/offset_rules.h"

#include <algorithm>
#include <cmath>

namespace brellum::geo {

std::size_t ArcPointCount(double turn) {
  if (turn > -kTurnThreshold) return 0;
  // The threshold comes off first because an arc may stop 5 degrees short: a turn of −12 gives
  // ceil(7 / 5) = 2 points, and −5 gives 0, raised to 1.
  return static_cast<std::size_t>(std::max(1.0, std::ceil((-turn - kTurnThreshold) / -kArcStep)));
}

BendTurns SettleReversal(BendTurns seen) {
  constexpr double kRightAngle = 90;
  // Equal signs tell a reversal from a sharp bend, which the two walks see with opposite signs:
  // 170 and 170 become −170 and 170.
  if (std::fabs(seen.along) > kRightAngle && (seen.along < 0) == (seen.against < 0))
    return {-std::fabs(seen.along), std::fabs(seen.against)};
  return seen;
}

std::vector<tGeoPoint> CapPoints(const tGeoPoint& end, double heading, const tGeoPoint& side,
                                 const CorridorChoices& choices) {
  const double w = choices.Width;
  const long double twoW = 2 * static_cast<long double>(w);
  const double across = BearingSum(heading, kAcross);
  std::vector<tGeoPoint> points;
  switch (choices.Ends) {
    case EndShape::Flat:
      if (choices.Extended) {
        points.push_back(ReachOnWgs84(side, heading, w));
        points.push_back(ReachOnWgs84(points.back(), across, twoW));
      }
      break;
    case EndShape::Round: {
      const tGeoPoint centre = choices.Extended ? ReachOnWgs84(end, heading, w) : end;
      const double sideBearing = SideBearing(heading);
      // For heading 0 the bearings run from 89 through north to 271, leaving out both sides at 90
      // and 270.
      for (int j = 1; j <= kRoundEndPoints; ++j) points.push_back(ReachOnWgs84(centre, BearingSum(sideBearing, -j), w));
      break;
    }
    case EndShape::Pointed:
      if (choices.Extended) {
        const tGeoPoint corner = ReachOnWgs84(side, heading, w);
        points.push_back(corner);
        points.push_back(ReachOnWgs84(end, heading, twoW));
        points.push_back(ReachOnWgs84(corner, across, twoW));
      } else {
        points.push_back(ReachOnWgs84(end, heading, w));
      }
      break;
    case EndShape::None: break;
  }
  return points;
}

std::size_t CapPointCount(const CorridorChoices& choices) {
  switch (choices.Ends) {
    case EndShape::Flat: return choices.Extended ? 2 : 0;
    case EndShape::Round: return kRoundEndPoints;
    case EndShape::Pointed: return choices.Extended ? 3 : 1;
    case EndShape::None: return 0;
  }
  return 0;
}

// The pointers refer into the caller's points, which must outlive them; A, A, B, A gives A, B, A.
std::vector<const tGeoPoint*> DistinctPoints(std::span<const tGeoPoint> points) {
  std::vector<const tGeoPoint*> distinct;
  distinct.reserve(points.size());
  for (const tGeoPoint& p : points)
    if (distinct.empty() || p.Lat != distinct.back()->Lat || p.Lon != distinct.back()->Lon) distinct.push_back(&p);
  return distinct;
}

}  // namespace brellum::geo
