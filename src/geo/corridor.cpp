#include "geo/corridor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "geo/ellipsoid.h"
#include "geo/geodesic.h"

namespace brellum {
namespace {

using ext = long double;

constexpr double kTurnThreshold = 5;   // a right turn above it gets a mitre, a left turn to −it an arc
constexpr double kArcStep = -5;        // arc points step anticlockwise
constexpr double kArcTolerance = 5;    // the arc ends within this of the outgoing side bearing
constexpr double kSideOffset = 90;     // right of the bearing of travel
constexpr double kAcross = -90;        // across an end, from the walked side to the other
constexpr int kRoundEndPoints = 179;   // a half circle, 1 degree apart
constexpr int kMaxArcPoints = 72;      // a full turn; no arc can need more
constexpr ext kDegToRad = 3.141592653589793238462643383279502884L / 180;

// The ring of outline points as it grows.
class Outline {
 public:
  explicit Outline(std::size_t expected) { points_.reserve(expected); }

  // Appends the point reached from `from` along `bearing` over `dist` and returns it.
  tGeoPoint Append(const tGeoPoint& from, double bearing, ext dist) {
    points_.push_back(ReachOnWgs84(from, bearing, dist));
    return points_.back();
  }

  const tGeoPoint& Last() const { return points_.back(); }

  // The outline, the terminator and zero elements up to the result's least size.
  tEarthShape Finish() && {
    const std::size_t count = points_.size();
    points_.resize(std::max(kCorridorCapacity, count + 1));
    points_[count] = kTerminator;
    return std::move(points_);
  }

 private:
  tEarthShape points_;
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

// One side of the corridor: the right-hand side of the points in the order given.
WalkEnd WalkSide(Outline& outline, const std::vector<const tGeoPoint*>& points, double width) {
  GeodesicLine in = SolveLineOnWgs84(*points[0], *points[1]);
  outline.Append(*points[0], BearingSum(in.Fwd, kSideOffset), width);
  const std::size_t last = points.size() - 1;
  for (std::size_t v = 1; v < last; ++v) {
    const GeodesicLine out = SolveLineOnWgs84(*points[v], *points[v + 1]);
    AppendVertex(outline, *points[v], in, &out, width);
    in = out;
  }
  AppendVertex(outline, *points[last], in, nullptr, width);
  return {points[last], in.Fwd};
}

// The cap beyond a walk's end point E, with heading H and the walk's last point Q.
void AppendEndCap(Outline& outline, const WalkEnd& end, std::int32_t endShape, double width,
                  bool bufferEnds) {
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
    default:
      break;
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
    if (points.empty() || p.Lat != points.back()->Lat || p.Lon != points.back()->Lon)
      points.push_back(&p);
  }
  return points;
}

}  // namespace

tEarthShape BuildCorridor(const tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape,
                          double corridorWidth, bool bufferEnds) {
  std::vector<const tGeoPoint*> points = DistinctPoints(track, lastIndex);
  if (points.size() < 2) throw TrackShapeError("The track needs at least two different points");

  Outline outline(2 * points.size() + 2 * (kRoundEndPoints + 1));
  const WalkEnd far = WalkSide(outline, points, corridorWidth);
  AppendEndCap(outline, far, endShape, corridorWidth, bufferEnds);
  std::reverse(points.begin(), points.end());
  const WalkEnd start = WalkSide(outline, points, corridorWidth);
  AppendEndCap(outline, start, endShape, corridorWidth, bufferEnds);
  return std::move(outline).Finish();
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
