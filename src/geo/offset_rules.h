// Where a corridor's points lie about a track, for both builders: the specified outline
// walks these rules along each side of the whole track, and the merged corridor makes
// its pieces with them, so that both place every point alike.
//
// Bearings are degrees clockwise from north; every point is a direct geodesic solution
// on WGS 84. All points at a vertex are placed with the bearing of the incoming edge at
// its start. A side point lies W to the right of the bearing of travel. An outer bend
// (a turn to the left of 5 degrees or more on the walked side) gets an arc in 5-degree
// steps, ending within 5 degrees of the outgoing side bearing. Ends are flat, round (179
// points, 1 degree apart) or pointed, pushed out by W when extended.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "geo/corridor.h"
#include "geo/ellipsoid.h"
#include "geo/geo_types.h"
#include "geo/geodesic.h"

namespace brellum::geo {

inline constexpr double kTurnThreshold = 5;  // a right turn above it gets a mitre, a left turn to −it an arc
inline constexpr double kArcStep = -5;       // arc points step anticlockwise
inline constexpr double kArcTolerance = 5;   // an arc ends within this of the outgoing side bearing
inline constexpr double kSideOffset = 90;    // right of the bearing of travel
inline constexpr double kAcross = -90;       // across an end, from the walked side to the other
inline constexpr int kRoundEndPoints = 179;  // a half circle, 1 degree apart
inline constexpr int kMaxArcPoints = 72;     // a full turn; no arc can need more

// Whether a point is a pole, where bearings are reckoned from the meridian of the
// point's own longitude.
inline bool IsPole(const tGeoPoint& p) { return std::fabs(static_cast<long double>(p.Lat)) == 90; }

// The heading with which the points at the end of an edge are placed: the edge's bearing
// at its start, but the bearing of arrival where the edge starts or ends at a pole. A
// pole has no direction of its own, and a bearing reckoned at one end means nothing at
// the other.
inline double HeadingAtEnd(const GeodesicLine& edge, const tGeoPoint& start, const tGeoPoint& end) {
  return IsPole(start) || IsPole(end) ? BearingSum(edge.Back, 180) : edge.Fwd;
}

// The bearing from a point of the track to its side point, for a heading.
inline double SideBearing(double heading) { return BearingSum(heading, kSideOffset); }

// Calls visit(bearing) for each arc point at a bend from heading `in` to heading `out`
// (the side bearings turn with them) that turns by `turn` degrees; none when that is
// above −5. The turn is BearingDiff(in, out) but at a reversal (see SettleReversal).
template <typename Visit>
void ForEachArcBearingOfTurn(double in, double out, double turn, Visit&& visit) {
  if (turn > -kTurnThreshold) return;
  const double outgoingSide = SideBearing(out);
  double side = SideBearing(in);
  for (int k = 0; k < kMaxArcPoints; ++k) {
    side = BearingSum(side, kArcStep);
    visit(side);
    if (std::fabs(BearingDiff(outgoingSide, side)) <= kArcTolerance) break;
  }
}

// The turns (degrees, negative to the left) that the walk in the track's recorded order
// and the walk against it see at one bend, each comparing the bearings of its two edges
// at the edges' starts.
struct BendTurns {
  double along;
  double against;
};

// The turns that the walks take at a bend that they see turning as `seen`. Where the
// track reverses, both walks compare the same two bearings, opposite or nearly so, and
// see the same turn: each side would get an arc, or neither, and the corridor would
// close to nothing at the turn. A bend that both see turning the same way by more than
// a right angle is a reversal: the walk along takes it as a left turn, so its arc is the
// reversal's cap, and the walk against as a right turn.
BendTurns SettleReversal(BendTurns seen);

// The arc points at a bend from heading `in` to heading `out`, turning as they differ.
template <typename Visit>
void ForEachArcBearing(double in, double out, Visit&& visit) {
  ForEachArcBearingOfTurn(in, out, BearingDiff(in, out), std::forward<Visit>(visit));
}

// The arc points at an outer bend of turn t (degrees): the smallest k ≥ 1 with
// |t + 5k| ≤ 5 for t ≤ −5, none above. For sizing only; ForEachArcBearing places them.
std::size_t ArcPointCount(double turn);

// The points of the cap beyond end point `end`, reached with `heading`, after the
// walked side's point `side` (not included), towards the other side.
std::vector<tGeoPoint> CapPoints(const tGeoPoint& end, double heading, const tGeoPoint& side,
                                 const CorridorChoices& choices);
// How many CapPoints gives.
std::size_t CapPointCount(const CorridorChoices& choices);

// The points in order without consecutive repeats of a point, which have no bearing.
std::vector<const tGeoPoint*> DistinctPoints(std::span<const tGeoPoint> points);

}  // namespace brellum::geo
