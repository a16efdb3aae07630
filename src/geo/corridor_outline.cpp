#include "geo/corridor_outline.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "geo/angles.h"
#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "geo/in_order_work.h"
#include "geo/offset_rules.h"
#include "platform/cores.h"
#include "platform/large_pages.h"

namespace brellum::geo {
namespace {

using ext = long double;

// Outline points as a piece of the ring grows.
class Outline {
 public:
  explicit Outline(GeoRing& points) : points_(points) {}

  // Appends the point reached from `from` along `bearing` over `dist` and returns it.
  void Append(const tGeoPoint& from, double bearing, ext dist) { points_.push_back(ReachOnWgs84(from, bearing, dist)); }
  void Append(const std::vector<tGeoPoint>& points) { points_.insert(points_.end(), points.begin(), points.end()); }

  const tGeoPoint& Last() const { return points_.back(); }

 private:
  GeoRing& points_;
};

// The mitre point's distance from its vertex: W / sin m, limited to √(W² + L²) where L
// is the shorter segment at the vertex, so that a hairpin throws no spike.
ext MitreDistance(double m, double width, ext shorterSegment) {
  const ext sinM = std::sin(m * kDegToRad);
  const ext limit = std::sqrt(static_cast<ext>(width) * width + shorterSegment * shorterSegment);
  if (sinM == 0 || std::fabs(width / sinM) > limit) return std::copysign(limit, static_cast<ext>(width));
  return (1 / sinM) * width;
}

// The points at vertex V, reached along `in`, leaving along `out` (none at the end),
// where the walk turns by `turn` degrees.
void AppendVertex(Outline& outline, const tGeoPoint& vertex, const GeodesicLine& in, const GeodesicLine* out,
                  double turn, double width) {
  if (turn > kTurnThreshold) {
    const double bisector = SideBearing(BearingSum(in.Fwd, turn / 2));
    const double m = std::fabs(BearingDiff(in.Back, bisector));
    outline.Append(vertex, bisector, MitreDistance(m, width, std::min(in.Length, out->Length)));
    return;
  }
  outline.Append(vertex, SideBearing(in.Fwd), width);
  if (out)
    ForEachArcBearingOfTurn(in.Fwd, out->Fwd, turn, [&](double bearing) { outline.Append(vertex, bearing, width); });
}

// The distinct points in the order of one side walk: as recorded for the right-hand
// side, reversed for the left-hand side.
class WalkOrder {
 public:
  WalkOrder(const std::vector<const tGeoPoint*>& points, bool reversed) : points_(points), reversed_(reversed) {}
  const tGeoPoint& operator[](std::size_t i) const { return *points_[reversed_ ? Last() - i : i]; }
  std::size_t Last() const { return points_.size() - 1; }
  bool Reversed() const { return reversed_; }

 private:
  const std::vector<const tGeoPoint*>& points_;
  bool reversed_;
};

// Edge `edge` of walk p, from its vertex v − 1 to v, its bearing the heading with which
// points at v are placed.
GeodesicLine ArrivingAt(const WalkOrder& p, std::size_t v, GeodesicLine edge) {
  edge.Fwd = HeadingAtEnd(edge, p[v - 1], p[v]);
  return edge;
}

// The turn that walk p takes at its vertex v, reached along `in` and leaving along `out`.
// Only a turn beyond a right angle can be a reversal, and only then is the other walk's
// view of the bend solved.
double TurnAt(const WalkOrder& p, std::size_t v, const GeodesicLine& in, const GeodesicLine& out) {
  const double turn = BearingDiff(in.Fwd, out.Fwd);
  if (std::fabs(turn) <= 90) return turn;
  const GeodesicLine otherIn = SolveLineOnWgs84(p[v + 1], p[v]);
  const double other = BearingDiff(HeadingAtEnd(otherIn, p[v + 1], p[v]), SolveLineOnWgs84(p[v], p[v - 1]).Fwd);
  if (p.Reversed()) return SettleReversal({other, turn}).against;
  return SettleReversal({turn, other}).along;
}

// Vertices first … end − 1 of a side walk over the list P0 … PN (vertex 0 is the
// walk's first point); a piece that holds PN also holds the cap beyond it. The walk
// is the right-hand side of the list in its order.
void AppendWalkPiece(Outline& outline, const WalkOrder& p, std::size_t first, std::size_t end,
                     const CorridorChoices& choices) {
  const std::size_t last = p.Last();
  std::size_t v = std::max<std::size_t>(first, 1);
  GeodesicLine edge = SolveLineOnWgs84(p[v - 1], p[v]);
  if (first == 0) outline.Append(p[0], SideBearing(edge.Fwd), choices.Width);
  for (; v < end && v < last; ++v) {
    const GeodesicLine in = ArrivingAt(p, v, edge);
    const GeodesicLine out = SolveLineOnWgs84(p[v], p[v + 1]);
    AppendVertex(outline, p[v], in, &out, TurnAt(p, v, in, out), choices.Width);
    edge = out;
  }
  if (end <= last) return;
  const GeodesicLine in = ArrivingAt(p, last, edge);
  AppendVertex(outline, p[last], in, nullptr, 0, choices.Width);
  outline.Append(CapPoints(p[last], in.Fwd, outline.Last(), choices));
}

// Vertices of one side walk built as one piece of work: small enough that every core
// stays busy to the end and progress moves often, large enough that handing pieces out
// costs nothing beside the geodesics.
constexpr std::size_t kPieceVertices = 2048;

// The ring in pieces, in ring order: the right-hand walk with the far cap, then the
// left-hand walk with the cap at the start.
class RingPieces {
 public:
  explicit RingPieces(std::size_t points) : points_(points), perWalk_((points + kPieceVertices - 1) / kPieceVertices) {}

  std::size_t Count() const { return 2 * perWalk_; }
  bool Reversed(std::size_t piece) const { return piece >= perWalk_; }
  std::size_t First(std::size_t piece) const { return (piece % perWalk_) * kPieceVertices; }
  std::size_t End(std::size_t piece) const { return std::min(First(piece) + kPieceVertices, points_); }

 private:
  std::size_t points_;
  std::size_t perWalk_;
};

// Bearing at `from` towards `to` (degrees) from the radii of curvature at the middle
// latitude, less half the meridians' convergence: within a small fraction of a degree
// of the geodesic's on a track's segments. It only sizes memory, never places a point.
double ApproximateBearing(const tGeoPoint& from, const tGeoPoint& to) {
  static const EllipsoidShape kShape = GetEllipsoidShape(kWgs84);
  static const double kEccSquared = static_cast<double>(kShape.Flattening * (2 - kShape.Flattening));
  const double lat1 = static_cast<double>(from.Lat) * kDegToRadDouble,
               lat2 = static_cast<double>(to.Lat) * kDegToRadDouble;
  const double dLon = std::remainder(static_cast<double>(to.Lon - from.Lon), 360.0) * kDegToRadDouble;
  const double mid = (lat1 + lat2) / 2, sinMid = std::sin(mid);
  const double w2 = 1 - kEccSquared * sinMid * sinMid;
  const double north = (lat2 - lat1) * (1 - kEccSquared) / w2;  // both radii without a / √w2
  const double east = dLon * std::cos(mid);
  return (std::atan2(east, north) - dLon / 2 * sinMid) / kDegToRadDouble;
}

// Outline points with the terminator, from approximate turns, leaning high where a
// turn lies near the step of an arc, so that the result rarely needs to grow.
std::size_t EstimateRingSize(const std::vector<const tGeoPoint*>& points, const CorridorChoices& choices) {
  constexpr double kTurnMargin = 0.05;  // degrees
  std::size_t arcs = 0;
  double in = ApproximateBearing(*points[0], *points[1]);
  for (std::size_t v = 1; v + 1 < points.size(); ++v) {
    const double out = ApproximateBearing(*points[v], *points[v + 1]);
    const double turn = std::remainder(out - in, 360.0);
    arcs += ArcPointCount(turn - kTurnMargin) + ArcPointCount(-turn - kTurnMargin);  // right-hand walk, left-hand walk
    in = out;
  }
  return 2 * points.size() + arcs + 2 * CapPointCount(choices) + 1;
}

}  // namespace

Corridor BuildOutline(std::span<const tGeoPoint> track, const CorridorChoices& choices,
                      const CorridorBuildOptions& options) {
  const std::vector<const tGeoPoint*> points = DistinctPoints(track);
  if (points.size() < 2) throw TrackShapeError("The track needs at least two different points");
  const RingPieces pieces(points.size());
  const unsigned threads = options.threads == 0 ? platform::UsableCores() : options.threads;

  InOrderWork work(pieces.Count(), threads, [&](std::size_t piece, GeoRing& result) {
    result.clear();
    Outline outline(result);
    AppendWalkPiece(outline, WalkOrder(points, pieces.Reversed(piece)), pieces.First(piece), pieces.End(piece),
                    choices);
  });
  Corridor corridor{choices, {CorridorPart{}}};
  GeoRing& ring = corridor.Parts.front().Outer;
  ring.reserve(EstimateRingSize(points, choices));
  platform::AdviseLargePages(ring.data(), ring.capacity() * sizeof(tGeoPoint));
  const std::uint64_t trackPoints = track.size();
  std::uint64_t verticesDone = 0;
  work.TakeAll([&](std::size_t piece, const GeoRing& result) {
    ring.insert(ring.end(), result.begin(), result.end());
    verticesDone += pieces.End(piece) - pieces.First(piece);
    if (options.progress) options.progress(trackPoints * verticesDone / (2 * points.size()), trackPoints);
  });
  return corridor;
}

tEarthShape BuildCorridor(const tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape, double corridorWidth,
                          bool bufferEnds, const CorridorBuildOptions& options) {
  if (lastIndex >= 0 && static_cast<std::size_t>(lastIndex) >= track.size())
    throw TrackShapeError("The track holds fewer points than its last index names");
  const std::size_t count = lastIndex < 0 ? 0 : static_cast<std::size_t>(lastIndex) + 1;
  const CorridorChoices choices{corridorWidth, EndShapeOfIndex(endShape), bufferEnds, false};
  const Corridor corridor = BuildOutline(std::span<const tGeoPoint>(track).first(count), choices, options);
  const GeoRing& ring = corridor.Parts.front().Outer;
  // The terminator, then zero elements up to the result's least size.
  tEarthShape outline(std::max(kCorridorCapacity, ring.size() + 1));
  std::copy(ring.begin(), ring.end(), outline.begin());
  outline[ring.size()] = kTerminator;
  return outline;
}

void RefuseUnservableWidth(double corridorWidth) {
  if (std::fabs(corridorWidth) <= kWidestCorridor) return;
  // Plain digits as typed, but no 300-digit number.
  const auto format = std::fabs(corridorWidth) < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), corridorWidth, format);
  throw CorridorWidthError("A corridor width of " + std::string(text.data(), result.ptr) +
                           " m cannot be built: the method serves widths up to 10,000 km either way");
}

}  // namespace brellum::geo
