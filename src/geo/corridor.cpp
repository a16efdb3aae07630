#include "geo/corridor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "geo/in_order_work.h"
#include "platform/large_pages.h"

namespace brellum {
namespace {

using ext = long double;

constexpr double kTurnThreshold = 5;  // a right turn above it gets a mitre, a left turn to −it an arc
constexpr double kArcStep = -5;       // arc points step anticlockwise
constexpr double kArcTolerance = 5;   // the arc ends within this of the outgoing side bearing
constexpr double kSideOffset = 90;    // right of the bearing of travel
constexpr double kAcross = -90;       // across an end, from the walked side to the other
constexpr int kRoundEndPoints = 179;  // a half circle, 1 degree apart
constexpr int kMaxArcPoints = 72;     // a full turn; no arc can need more
constexpr ext kDegToRad = 3.141592653589793238462643383279502884L / 180;

// Outline points as a piece of the ring grows.
class Outline {
 public:
  explicit Outline(tEarthShape& points) : points_(points) {}

  // Appends the point reached from `from` along `bearing` over `dist` and returns it.
  tGeoPoint Append(const tGeoPoint& from, double bearing, ext dist) {
    points_.push_back(ReachOnWgs84(from, bearing, dist));
    return points_.back();
  }

  const tGeoPoint& Last() const { return points_.back(); }

 private:
  tEarthShape& points_;
};

// Where a walk ends: its end point and heading, for the cap that follows it.
struct WalkEnd {
  const tGeoPoint* point;
  double heading;  // bearing of the last segment at its start
};

// The mitre point's distance from its vertex: W / sin m, limited to √(W² + L²) where L
// is the shorter segment at the vertex, so that a hairpin throws no spike.
ext MitreDistance(double m, double width, ext shorterSegment) {
  const ext sinM = std::sin(m * kDegToRad);
  const ext limit = std::sqrt(static_cast<ext>(width) * width + shorterSegment * shorterSegment);
  if (sinM == 0 || std::fabs(width / sinM) > limit) return std::copysign(limit, static_cast<ext>(width));
  return (1 / sinM) * width;
}

// The points at vertex V, reached along `in`, leaving along `out` (none at the end).
void AppendVertex(Outline& outline, const tGeoPoint& vertex, const GeodesicLine& in, const GeodesicLine* out,
                  double width) {
  const double turn = out ? BearingDiff(in.Fwd, out->Fwd) : 0;
  if (turn > kTurnThreshold) {
    const double bisector = BearingSum(BearingSum(in.Fwd, turn / 2), kSideOffset);
    const double m = std::fabs(BearingDiff(in.Back, bisector));
    outline.Append(vertex, bisector, MitreDistance(m, width, std::min(in.Length, out->Length)));
    return;
  }
  double side = BearingSum(in.Fwd, kSideOffset);
  outline.Append(vertex, side, width);
  if (turn > -kTurnThreshold) return;
  const double outgoingSide = BearingSum(out->Fwd, kSideOffset);
  for (int k = 0; k < kMaxArcPoints; ++k) {
    side = BearingSum(side, kArcStep);
    outline.Append(vertex, side, width);
    if (std::fabs(BearingDiff(outgoingSide, side)) <= kArcTolerance) break;
  }
}

// The cap beyond a walk's end point E, with heading H and the walk's last point Q.
void AppendEndCap(Outline& outline, const WalkEnd& end, std::int32_t endShape, double width, bool bufferEnds) {
  const tGeoPoint& e = *end.point;
  const double h = end.heading;
  const double side = BearingSum(h, kSideOffset);
  const double across = BearingSum(h, kAcross);
  const tGeoPoint q = outline.Last();
  switch (endShape) {
    case kFlat:
      if (bufferEnds) {
        const tGeoPoint x1 = outline.Append(q, h, width);
        outline.Append(x1, across, 2 * static_cast<ext>(width));
      }
      break;
    case kRound: {
      const tGeoPoint centre = bufferEnds ? ReachOnWgs84(e, h, width) : e;
      for (int j = 1; j <= kRoundEndPoints; ++j) outline.Append(centre, BearingSum(side, -j), width);
      break;
    }
    case kPointed:
      if (bufferEnds) {
        const tGeoPoint x1 = outline.Append(q, h, width);
        outline.Append(e, h, 2 * static_cast<ext>(width));
        outline.Append(x1, across, 2 * static_cast<ext>(width));
      } else {
        outline.Append(e, h, width);
      }
      break;
    default: break;
  }
}

// The track without consecutive repeats of a point, which have no bearing.
std::vector<const tGeoPoint*> DistinctPoints(const tEarthShape& track, std::int32_t lastIndex) {
  std::vector<const tGeoPoint*> points;
  if (lastIndex < 0) return points;
  if (static_cast<std::size_t>(lastIndex) >= track.size())
    throw TrackShapeError("The track holds fewer points than its last index names");
  points.reserve(static_cast<std::size_t>(lastIndex) + 1);
  for (std::int32_t i = 0; i <= lastIndex; ++i) {
    const tGeoPoint& p = track[static_cast<std::size_t>(i)];
    if (points.empty() || p.Lat != points.back()->Lat || p.Lon != points.back()->Lon) points.push_back(&p);
  }
  return points;
}

// The distinct points in the order of one side walk: as recorded for the right-hand
// side, reversed for the left-hand side.
class WalkOrder {
 public:
  WalkOrder(const std::vector<const tGeoPoint*>& points, bool reversed) : points_(points), reversed_(reversed) {}
  const tGeoPoint& operator[](std::size_t i) const { return *points_[reversed_ ? Last() - i : i]; }
  std::size_t Last() const { return points_.size() - 1; }

 private:
  const std::vector<const tGeoPoint*>& points_;
  bool reversed_;
};

// What every piece of the ring shares.
struct RingShape {
  std::int32_t endShape;
  double width;
  bool bufferEnds;
};

// Vertices first … end − 1 of a side walk over the list P0 … PN (vertex 0 is the
// walk's first point); a piece that holds PN also holds the cap beyond it. The walk
// is the right-hand side of the list in its order.
void AppendWalkPiece(Outline& outline, const WalkOrder& p, std::size_t first, std::size_t end, const RingShape& ring) {
  const std::size_t last = p.Last();
  std::size_t v = std::max<std::size_t>(first, 1);
  GeodesicLine in = SolveLineOnWgs84(p[v - 1], p[v]);
  if (first == 0) outline.Append(p[0], BearingSum(in.Fwd, kSideOffset), ring.width);
  for (; v < end && v < last; ++v) {
    const GeodesicLine out = SolveLineOnWgs84(p[v], p[v + 1]);
    AppendVertex(outline, p[v], in, &out, ring.width);
    in = out;
  }
  if (end <= last) return;
  AppendVertex(outline, p[last], in, nullptr, ring.width);
  AppendEndCap(outline, {&p[last], in.Fwd}, ring.endShape, ring.width, ring.bufferEnds);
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

// Points of one end cap.
std::size_t CapPoints(std::int32_t endShape, bool bufferEnds) {
  switch (endShape) {
    case kFlat: return bufferEnds ? 2 : 0;
    case kRound: return kRoundEndPoints;
    case kPointed: return bufferEnds ? 3 : 1;
    default: return 0;
  }
}

// Bearing at `from` towards `to` (degrees) from the radii of curvature at the middle
// latitude, less half the meridians' convergence: within a small fraction of a degree
// of the geodesic's on a track's segments. It only sizes memory, never places a point.
double ApproximateBearing(const tGeoPoint& from, const tGeoPoint& to) {
  static const EllipsoidShape kShape = GetEllipsoidShape(kWgs84);
  static const double kEccSquared = static_cast<double>(kShape.Flattening * (2 - kShape.Flattening));
  constexpr double kRad = 3.141592653589793 / 180;
  const double lat1 = static_cast<double>(from.Lat) * kRad, lat2 = static_cast<double>(to.Lat) * kRad;
  const double dLon = std::remainder(static_cast<double>(to.Lon - from.Lon), 360.0) * kRad;
  const double mid = (lat1 + lat2) / 2, sinMid = std::sin(mid);
  const double w2 = 1 - kEccSquared * sinMid * sinMid;
  const double north = (lat2 - lat1) * (1 - kEccSquared) / w2;  // both radii without a / √w2
  const double east = dLon * std::cos(mid);
  return (std::atan2(east, north) - dLon / 2 * sinMid) / kRad;
}

// Arc points at an outer bend of turn t (degrees): the smallest k ≥ 1 with |t + 5k| ≤ 5
// for t ≤ −5, none above.
std::size_t ArcPoints(double turn) {
  if (turn > -kTurnThreshold) return 0;
  return static_cast<std::size_t>(std::max(1.0, std::ceil((-turn - kTurnThreshold) / -kArcStep)));
}

// Outline points with the terminator, from approximate turns, leaning high where a
// turn lies near the step of an arc, so that the result rarely needs to grow.
std::size_t EstimateRingSize(const std::vector<const tGeoPoint*>& points, const RingShape& ring) {
  constexpr double kTurnMargin = 0.05;  // degrees
  std::size_t arcs = 0;
  double in = ApproximateBearing(*points[0], *points[1]);
  for (std::size_t v = 1; v + 1 < points.size(); ++v) {
    const double out = ApproximateBearing(*points[v], *points[v + 1]);
    const double turn = std::remainder(out - in, 360.0);
    arcs += ArcPoints(turn - kTurnMargin) + ArcPoints(-turn - kTurnMargin);  // right-hand walk, left-hand walk
    in = out;
  }
  return 2 * points.size() + arcs + 2 * CapPoints(ring.endShape, ring.bufferEnds) + 1;
}

}  // namespace

tEarthShape BuildCorridor(const tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape, double corridorWidth,
                          bool bufferEnds, const CorridorBuildOptions& options) {
  const std::vector<const tGeoPoint*> points = DistinctPoints(track, lastIndex);
  if (points.size() < 2) throw TrackShapeError("The track needs at least two different points");
  const RingShape ring{endShape, corridorWidth, bufferEnds};
  const RingPieces pieces(points.size());
  const unsigned threads = options.threads == 0 ? AvailableCores() : options.threads;

  InOrderWork work(pieces.Count(), threads, [&](std::size_t piece, tEarthShape& result) {
    result.clear();
    Outline outline(result);
    AppendWalkPiece(outline, WalkOrder(points, pieces.Reversed(piece)), pieces.First(piece), pieces.End(piece), ring);
  });
  tEarthShape outline;
  outline.reserve(std::max(kCorridorCapacity, EstimateRingSize(points, ring)));
  AdviseLargePages(outline.data(), outline.capacity() * sizeof(tGeoPoint));
  const std::size_t trackPoints = static_cast<std::size_t>(lastIndex) + 1;
  std::size_t verticesDone = 0;
  work.TakeAll([&](std::size_t piece, const tEarthShape& result) {
    outline.insert(outline.end(), result.begin(), result.end());
    verticesDone += pieces.End(piece) - pieces.First(piece);
    if (options.progress) options.progress(trackPoints * verticesDone / (2 * points.size()), trackPoints);
  });
  // The terminator, then zero elements up to the result's least size.
  const std::size_t count = outline.size();
  outline.resize(std::max(kCorridorCapacity, count + 1));
  outline[count] = kTerminator;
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

}  // namespace brellum
