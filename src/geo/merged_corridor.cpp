#include "geo/merged_corridor.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "geo/angles.h"
#include "geo/corridor_guard.h"
#include "geo/corridor_outline.h"
#include "geo/corridor_pieces.h"
#include "geo/frame_polygon.h"
#include "geo/gnomonic_frame.h"
#include "geo/grid_snapping.h"
#include "geo/offset_rules.h"
#include "geo/repeated_parts.h"

namespace brellum::geo {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// Edges whose pieces are joined before their union meets the rest: enough to make
// the union's work worth its set-up, few enough to keep the pieces' points small.
constexpr std::size_t kEdgesPerStretch = 256;

// Rings smaller than this (square metres) are rounding debris, far below what a
// track file can draw (its sixth decimal of a degree is about 0.1 m).
constexpr double kLargestSliver = 1e-4;

// The recorded segments of at least two distinct points.
TrackSegments RecordedSegments(const Track& track) {
  TrackSegments segments;
  const auto recorded = track.Segments();
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    std::vector<const tGeoPoint*> points = DistinctPoints(recorded[i]);
    if (points.size() >= 2) segments.push_back({std::move(points), i});
  }
  if (segments.empty()) throw TrackShapeError("The track needs at least two different points");
  return segments;
}

// Edges longer than this (metres), or whose bearing turns further than this (degrees)
// on the way, are divided by points on their geodesic before their pieces are made. A
// straight line in the frame strays from the geodesic it stands for by up to 6 mm at
// this length, growing as the square of the length; a band's sides are placed with the
// bearing at its edge's start and twist as that bearing turns, which near the poles
// leaves bands that no union can join without crossings.
constexpr long double kLongestEdge = 10'000;
constexpr double kLargestTurnAlongEdge = 0.5;

// Whether an edge may need dividing, from its ends' coordinates alone. The way along the
// parallel of the end nearer the equator and then along a meridian is longer than the
// geodesic, and no radius of curvature exceeds 6,400 km; a geodesic's bearing turns by
// about its change of longitude times the sine of its latitude.
bool MayNeedDividing(const tGeoPoint& a, const tGeoPoint& b) {
  constexpr long double kLargestRadius = 6'400'000;
  const long double lat1 = a.Lat * kDegToRad, lat2 = b.Lat * kDegToRad;
  const long double dLon = std::fabs(std::remainder(static_cast<long double>(b.Lon - a.Lon), 360.0L)) * kDegToRad;
  const long double nearerEquator = std::min(std::fabs(lat1), std::fabs(lat2));
  const long double nearerPole = std::max(std::fabs(lat1), std::fabs(lat2));
  return kLargestRadius * (std::fabs(lat2 - lat1) + dLon * std::cos(nearerEquator)) > kLongestEdge ||
         dLon * std::sin(nearerPole) * kRadToDeg > kLargestTurnAlongEdge / 2;
}

// How many equal parts an edge is divided into.
std::size_t PartsOfEdge(const GeodesicLine& edge) {
  const double turn = std::fabs(BearingDiff(edge.Fwd, BearingSum(edge.Back, 180)));
  return static_cast<std::size_t>(std::max(std::ceil(edge.Length / kLongestEdge),
                                           std::ceil(static_cast<long double>(turn) / kLargestTurnAlongEdge)));
}

// The segments with every edge that is too long or turns too far divided into equal
// parts along its geodesic; the points added live in `added`.
TrackSegments DividedSegments(TrackSegments segments, std::deque<tGeoPoint>& added) {
  for (RecordedSegment& segment : segments) {
    std::vector<const tGeoPoint*> divided;
    divided.reserve(segment.points.size());
    for (std::size_t i = 0; i + 1 < segment.points.size(); ++i) {
      const tGeoPoint &from = *segment.points[i], &to = *segment.points[i + 1];
      divided.push_back(&from);
      if (!MayNeedDividing(from, to)) continue;
      const GeodesicLine edge = SolveLineOnWgs84(from, to);
      const std::size_t parts = PartsOfEdge(edge);
      for (std::size_t k = 1; k < parts; ++k) {
        added.push_back(ReachOnWgs84(from, edge.Fwd, edge.Length * k / parts));
        divided.push_back(&added.back());
      }
    }
    divided.push_back(segment.points.back());
    segment.points = std::move(divided);
  }
  return segments;
}

// How far (a fraction of the area) a union may come out beyond the areas of its two
// shapes by rounding.
constexpr double kAreaTolerance = 1e-9;

// Whether a union's area lies where the areas of its two shapes put it: at least the
// larger one's, at most their sum. Boost's union breaks this where the two shapes hold
// nearly the same edge, each cut at crossings of its own: whole areas lost or filled.
bool Plausible(double areaA, double areaB, const FrameMultiPolygon& result) {
  const double area = bg::area(result), slack = kAreaTolerance * (areaA + areaB);
  return area >= std::max(areaA, areaB) - slack && area <= areaA + areaB + slack;
}

void DropSlivers(FrameMultiPolygon& shape, double largestSliver) {
  auto tiny = [&](const FrameRing& ring) { return std::fabs(bg::area(ring)) < largestSliver; };
  std::erase_if(shape, [&](const FramePolygon& p) { return tiny(p.outer()); });
  for (FramePolygon& p : shape) std::erase_if(p.inners(), tiny);
}

// A shape's polygons with their boxes, and an index of those boxes.
class BoxedShape {
 public:
  explicit BoxedShape(FrameMultiPolygon shape) : shape_(std::move(shape)) {
    boxes_.reserve(shape_.size());
    for (const FramePolygon& polygon : shape_) boxes_.push_back(bg::return_envelope<FrameBox>(polygon));
    index_ = bgi::rtree<FrameBox, bgi::rstar<16>>(boxes_);
  }

  // Moves the polygons that may meet `other`, by their boxes, into `meeting`, and those
  // that cannot, which a union with it leaves as they are, into `apart`.
  void SplitAgainst(const BoxedShape& other, FrameMultiPolygon& meeting, FrameMultiPolygon& apart) && {
    for (std::size_t i = 0; i < shape_.size(); ++i) {
      const bool meets = other.index_.qbegin(bgi::intersects(boxes_[i])) != other.index_.qend();
      (meets ? meeting : apart).push_back(std::move(shape_[i]));
    }
  }

 private:
  FrameMultiPolygon shape_;
  std::vector<FrameBox> boxes_;
  bgi::rtree<FrameBox, bgi::rstar<16>> index_;
};

// Unions added shapes in a balanced order (pairs, then pairs of pairs, …), so that
// each point takes part in a logarithmic number of unions.
class UnionCascade {
 public:
  explicit UnionCascade(double largestSliver) : largestSliver_(largestSliver) {}

  void Add(FrameMultiPolygon shape) {
    std::size_t rank = 0;
    while (!stack_.empty() && stack_.back().first == rank) {
      shape = Union(std::move(stack_.back().second), std::move(shape));
      stack_.pop_back();
      ++rank;
    }
    stack_.emplace_back(rank, std::move(shape));
  }

  // `progress` hears the unions that join what is left into one.
  FrameMultiPolygon Result(const StepProgress& progress = {}) && {
    FrameMultiPolygon result;
    const std::size_t unions = stack_.empty() ? 0 : stack_.size() - 1;
    for (std::size_t done = 0; !stack_.empty(); stack_.pop_back()) {
      if (result.empty()) {
        result = std::move(stack_.back().second);
        continue;
      }
      result = Union(std::move(stack_.back().second), std::move(result));
      if (progress) progress(++done, unions);
    }
    return result;
  }

 private:
  // The union of the polygons that may meet, beside those that cannot. Boost's overlay
  // tests every ring that meets no other against every polygon of the other shape, which
  // on tracks of many separate segments grows as the square of their number.
  FrameMultiPolygon Union(FrameMultiPolygon a, FrameMultiPolygon b) const {
    BoxedShape boxedA(std::move(a)), boxedB(std::move(b));
    FrameMultiPolygon meetingA, meetingB, apart;
    std::move(boxedA).SplitAgainst(boxedB, meetingA, apart);
    std::move(boxedB).SplitAgainst(boxedA, meetingB, apart);
    FrameMultiPolygon result = OverlaidUnion(std::move(meetingA), std::move(meetingB));
    result.insert(result.end(), std::make_move_iterator(apart.begin()), std::make_move_iterator(apart.end()));
    return result;
  }

  FrameMultiPolygon OverlaidUnion(FrameMultiPolygon a, FrameMultiPolygon b) const {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const double areaA = bg::area(a), areaB = bg::area(b);
    FrameMultiPolygon result;
    bg::union_(a, b, result);
    if (!Plausible(areaA, areaB, result)) result = JoinedWithRest(a, b);
    if (!Plausible(areaA, areaB, result)) result = JoinedWithRest(b, a);
    if (!Plausible(areaA, areaB, result))
      throw MergedCorridorError("The merged corridor could not be made: the union of its pieces failed");
    DropSlivers(result, largestSliver_);
    return result;
  }

  // a with the part of b outside it: another path through Boost's overlay, which
  // succeeds on most of the shapes whose plain union fails.
  FrameMultiPolygon JoinedWithRest(const FrameMultiPolygon& a, const FrameMultiPolygon& b) const {
    FrameMultiPolygon rest, result;
    bg::difference(b, a, rest);
    DropSlivers(rest, largestSliver_);
    bg::union_(a, rest, result);
    return result;
  }

  double largestSliver_;
  std::vector<std::pair<std::size_t, FrameMultiPolygon>> stack_;
};

// The pieces' union, stretch by stretch, keeping the geodesic points of the corners
// that are left and the segment each came from.
class MergedShape {
 public:
  MergedShape(const GnomonicFrame& frame, const CorridorChoices& choices)
      : frame_(frame), choices_(choices), cascade_(LargestSliver(choices)) {}

  // `added` hears the last point of each stretch once its pieces are in.
  void AddSegment(const RecordedSegment& segment, const DrawnBefore& drawn,
                  const std::function<void(const tGeoPoint&)>& added) {
    const std::size_t edges = segment.points.size() - 1;
    for (std::size_t first = 0; first < edges; first += kEdgesPerStretch) {
      const std::size_t end = std::min(edges, first + kEdgesPerStretch);
      AddStretch(PiecesOfEdges(segment.points, first, end, choices_, drawn), segment.index);
      added(*segment.points[end]);
    }
  }

  FrameMultiPolygon Union(const StepProgress& progress) && { return std::move(cascade_).Result(progress); }
  const PieceAreas& Areas() const { return areas_; }
  // The geodesic point written for a corner of the union: the point it was projected
  // from, or for a crossing, the point that projects to it.
  tGeoPoint Corner(const FramePoint& p) const { return p.source == kNoSource ? frame_.Reverse(p) : kept_[p.source]; }
  std::size_t SegmentOf(std::size_t index) const { return keptSegment_[index]; }

 private:
  static double LargestSliver(const CorridorChoices& choices) {
    return std::min(kLargestSliver, 1e-6 * choices.Width * choices.Width);
  }

  void AddStretch(const CorridorPieces& pieces, std::size_t segment) {
    if (pieces.Rings.empty()) return;  // a stretch that the track has drawn before
    std::vector<FramePoint> projected;
    projected.reserve(pieces.Points.size());
    for (std::size_t i = 0; i < pieces.Points.size(); ++i) {
      projected.push_back(frame_.Forward(pieces.Points[i].Lat, pieces.Points[i].Lon));
      projected.back().source = i;
    }
    UnionCascade stretch(LargestSliver(choices_));
    for (const std::vector<std::size_t>& ring : pieces.Rings) {
      FramePolygon piece;
      for (std::size_t i : ring) piece.outer().push_back(projected[i]);
      piece.outer().push_back(projected[ring.front()]);
      bg::correct(piece);
      const double area = bg::area(piece);
      areas_.largest = std::max(areas_.largest, area);
      areas_.sum += area;
      stretch.Add({piece});
    }
    FrameMultiPolygon joined = std::move(stretch).Result();
    Keep(joined, pieces.Points, segment);
    cascade_.Add(std::move(joined));
  }

  // Stores the geodesic points of the corners left and renumbers them to match.
  void Keep(FrameMultiPolygon& shape, const std::vector<tGeoPoint>& points, std::size_t segment) {
    std::vector<std::size_t> renumbered(points.size(), kNoSource);
    auto keep = [&](FrameRing& ring) {
      for (FramePoint& p : ring) {
        if (p.source == kNoSource) continue;
        std::size_t& kept = renumbered[p.source];
        if (kept == kNoSource) {
          kept = kept_.size();
          kept_.push_back(points[p.source]);
          keptSegment_.push_back(segment);
        }
        p.source = kept;
      }
    };
    for (FramePolygon& polygon : shape) {
      keep(polygon.outer());
      for (FrameRing& hole : polygon.inners()) keep(hole);
    }
  }

  const GnomonicFrame& frame_;
  CorridorChoices choices_;
  UnionCascade cascade_;
  std::vector<tGeoPoint> kept_;
  std::vector<std::size_t> keptSegment_;
  PieceAreas areas_;
};

// Where two sides of the corridor come to lie along each other (a flat end laid on
// another where a track ends where it began), the union can hold a hole whose ring runs
// along the outer ring: not a valid polygon. Such a hole is opened to the outside through
// that edge, which changes no area.
FrameMultiPolygon WithTouchingHolesOpened(const FrameMultiPolygon& shape) {
  FrameMultiPolygon opened;
  for (const FramePolygon& polygon : shape) {
    if (polygon.inners().empty() || bg::is_valid(polygon)) {
      opened.push_back(polygon);
      continue;
    }
    FrameMultiPolygon rest{FramePolygon{}};
    rest.front().outer() = polygon.outer();
    // One hole at a time: holes that touch each other along an edge are no valid
    // multipolygon to take away at once.
    for (const FrameRing& ring : polygon.inners()) {
      FramePolygon hole;
      hole.outer() = ring;
      bg::correct(hole);
      FrameMultiPolygon less;
      bg::difference(rest, hole, less);
      rest = std::move(less);
    }
    opened.insert(opened.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  }
  return opened;
}

constexpr const char* kAroundAPole = "The merged corridor would enclose a pole, which a track file cannot draw";

// A track point at a pole puts the pole inside the corridor or on its edge.
void RefuseTrackThroughPoles(const std::vector<const tGeoPoint*>& points) {
  if (std::any_of(points.begin(), points.end(), [](const tGeoPoint* p) { return IsPole(*p); }))
    throw MergedCorridorError(kAroundAPole);
}

// A pole inside a part, or inside the outer ring of one (a track round the pole has it
// in a hole), cannot be drawn in a track file's latitudes and longitudes.
void RefuseAroundPoles(const GnomonicFrame& frame, const FrameMultiPolygon& shape) {
  for (const bool north : {true, false}) {
    FramePoint pole;
    if (!frame.HoldsPole(north, pole)) continue;
    for (const FramePolygon& part : shape) {
      FramePolygon outline;
      outline.outer() = part.outer();
      if (bg::covered_by(pole, outline)) throw MergedCorridorError(kAroundAPole);
    }
  }
}

// A ring of the union as geodesic points: the corners that were pieces' corners as
// they were placed, the crossings found in the frame; its longitudes continue from
// `previousLon`.
GeoRing GeoRingOf(const FrameRing& ring, const MergedShape& merged, long double previousLon) {
  GeoRing out;
  const std::vector<FramePoint> kept = WithoutTwins({ring.begin(), ring.end() - 1});
  out.reserve(kept.size());
  for (const FramePoint& p : kept) out.push_back(merged.Corner(p));
  ContinueLongitudes(out, previousLon);
  return out;
}

// The first segment that any of the polygon's corners came from.
std::size_t FirstSegment(const FramePolygon& polygon, const MergedShape& merged) {
  std::size_t first = kNoSource;
  for (const FramePoint& p : polygon.outer())
    if (p.source != kNoSource) first = std::min(first, merged.SegmentOf(p.source));
  return first == kNoSource ? 0 : first;
}

CorridorPart PartOf(const FramePolygon& polygon, const MergedShape& merged) {
  CorridorPart part;
  part.Outer = GeoRingOf(polygon.outer(), merged, 0);
  for (const FrameRing& hole : polygon.inners()) part.Holes.push_back(GeoRingOf(hole, merged, part.Outer.front().Lon));
  part.Segment = FirstSegment(polygon, merged);
  return part;
}

}  // namespace

Corridor BuildMergedCorridor(const Track& track, const CorridorChoices& choices, const WorkProgress& progress) {
  if (!(choices.Width > 0)) throw MergedCorridorError("A merged corridor needs a width above 0 metres");
  std::deque<tGeoPoint> dividingPoints;
  const TrackSegments segments = DividedSegments(RecordedSegments(track), dividingPoints);
  std::vector<const tGeoPoint*> all;
  for (const RecordedSegment& segment : segments) all.insert(all.end(), segment.points.begin(), segment.points.end());
  RefuseTrackThroughPoles(all);
  const GnomonicFrame frame = GnomonicFrame::AboutPoints(all);

  const std::size_t trackPoints = track.Points.size();
  const auto tell = [&, inTrack = std::span(track.Points)](const tGeoPoint& reached) {
    const std::less<const tGeoPoint*> before;
    if (!progress || before(&reached, inTrack.data()) || !before(&reached, inTrack.data() + inTrack.size())) return;
    progress(WorkStep::Building, static_cast<std::size_t>(&reached - inTrack.data()) + 1, trackPoints);
  };
  MergedShape merged(frame, choices);
  const std::vector<DrawnBefore> drawn = RepeatedParts(segments);
  for (std::size_t s = 0; s < segments.size(); ++s) merged.AddSegment(segments[s], drawn[s], tell);
  const PieceAreas pieceAreas = merged.Areas();
  FrameMultiPolygon shape = std::move(merged).Union(ProgressOfStep(progress, WorkStep::Merging));
  if (!bg::is_valid(shape)) shape = WithTouchingHolesOpened(shape);
  if (shape.empty() || !bg::is_valid(shape))
    throw MergedCorridorError("The merged corridor could not be made without crossings");
  RefuseAroundPoles(frame, shape);
  GuardMergedCorridor(
      shape, [&](const FramePoint& p) { return merged.Corner(p); }, segments, frame, choices, pieceAreas);

  Corridor corridor{choices, {}};
  corridor.Parts.reserve(shape.size());
  for (const FramePolygon& polygon : shape) corridor.Parts.push_back(PartOf(polygon, merged));
  SnapToSixDecimals(corridor.Parts);
  return corridor;
}

}  // namespace brellum::geo
