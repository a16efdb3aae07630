#include "geo/merged_corridor.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/num_points.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "geo/angles.h"
#include "geo/corridor_guard.h"
#include "geo/corridor_outline.h"
#include "geo/corridor_pieces.h"
#include "geo/covered_cells.h"
#include "geo/frame_polygon.h"
#include "geo/gnomonic_frame.h"
#include "geo/grid_snapping.h"
#include "geo/grid_union.h"
#include "geo/holes_aside.h"
#include "geo/in_order_work.h"
#include "geo/offset_rules.h"
#include "geo/recent_covers.h"
#include "geo/repeated_parts.h"
#include "geo/union_repairs.h"
#include "geo/work_at_once.h"
#include "platform/cores.h"
#include "platform/freed_memory.h"

namespace brellum::geo {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// Edges whose pieces are joined before their union meets the rest: enough to make
// the union's work worth its set-up, few enough to keep the pieces' points small.
constexpr std::size_t kEdgesPerStretch = 256;

// Stretches whose pieces are joined at once, each on the next free thread.
constexpr std::size_t kStretchesAtOnce = 4;

// The union of a rest's stretches, kept to hold edges against, has at most this many
// times the corners of the largest stretch's shape joined into it. A wide cloud's union
// stays nearly that of one stretch; one within a few times the arcs' sag of the width
// gains corners with each visit to its edge, and the search of its edges for each held
// edge would cost more than the pieces it leaves out.
constexpr std::size_t kLastingGrowth = 4;

// Rings smaller than this (square metres) are rounding debris, far below what a
// track file can draw (its sixth decimal of a degree is about 0.1 m).
constexpr double kLargestSliver = 1e-4;

// Below W² · 1e-6 at narrow widths, where a square centimetre is a visible part.
double LargestSliver(const CorridorChoices& choices) {
  return std::min(kLargestSliver, 1e-6 * choices.Width * choices.Width);
}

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
// about its change of longitude times the sine of its latitude. Doubles serve: the
// bound is loose by far more than their rounding, and a long double's sine and cosine
// cost several times theirs.
bool MayNeedDividing(const tGeoPoint& a, const tGeoPoint& b) {
  constexpr double kLargestRadius = 6'400'000;
  const double lat1 = static_cast<double>(a.Lat * kDegToRad), lat2 = static_cast<double>(b.Lat * kDegToRad);
  const double dLon =
      static_cast<double>(std::fabs(std::remainder(static_cast<long double>(b.Lon - a.Lon), 360.0L)) * kDegToRad);
  const double nearerEquator = std::min(std::fabs(lat1), std::fabs(lat2));
  const double nearerPole = std::max(std::fabs(lat1), std::fabs(lat2));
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

// What a union of two shapes is known to be: its area lies where theirs put it, at least
// the larger one's and at most their sum, and it has no more polygons than the two
// together (slivers, dropped after the union, not counted), each polygon of theirs lying
// wholly in one of its own. Boost's union breaks the first where the two shapes hold
// nearly the same edge, each cut at crossings of its own: whole areas lost or filled. It
// breaks the second where the arcs of many pieces lie nearly along each other: slivers
// between them lost, the tips beyond cut off as polygons of their own.
struct UnionBounds {
  double areaA, areaB;
  std::size_t polygons;
  double largestSliver;

  bool Hold(const FrameMultiPolygon& result) const {
    const double area = bg::area(result), slack = kAreaTolerance * (areaA + areaB);
    return area >= std::max(areaA, areaB) - slack && area <= areaA + areaB + slack && PolygonsWithin(result);
  }

 private:
  bool PolygonsWithin(const FrameMultiPolygon& result) const {
    if (result.size() <= polygons) return true;
    const auto counted = std::count_if(result.begin(), result.end(), [&](const FramePolygon& polygon) {
      return std::fabs(bg::area(polygon.outer())) >= largestSliver;
    });
    return static_cast<std::size_t>(counted) <= polygons;
  }
};

void DropSlivers(FrameMultiPolygon& shape, double largestSliver) {
  auto tiny = [&](const FrameRing& ring) { return std::fabs(bg::area(ring)) < largestSliver; };
  std::erase_if(shape, [&](const FramePolygon& p) { return tiny(p.outer()); });
  for (FramePolygon& p : shape) std::erase_if(p.inners(), tiny);
}

// A shape's polygons with their boxes, and an index of those boxes where there are
// enough of them to need one: most unions within a stretch are of a polygon or two.
class BoxedShape {
 public:
  explicit BoxedShape(FrameMultiPolygon shape) : shape_(std::move(shape)) {
    boxes_.reserve(shape_.size());
    for (const FramePolygon& polygon : shape_) boxes_.push_back(bg::return_envelope<FrameBox>(polygon));
    if (boxes_.size() > kUnindexedBoxes) index_ = bgi::rtree<FrameBox, bgi::rstar<16>>(boxes_);
  }

  // Moves the polygons that may meet `other`, by their boxes, into `meeting`, and those
  // that cannot, which a union with it leaves as they are, into `apart`.
  void SplitAgainst(const BoxedShape& other, FrameMultiPolygon& meeting, FrameMultiPolygon& apart) && {
    for (std::size_t i = 0; i < shape_.size(); ++i)
      (other.Meets(boxes_[i]) ? meeting : apart).push_back(std::move(shape_[i]));
  }

 private:
  static constexpr std::size_t kUnindexedBoxes = 8;

  bool Meets(const FrameBox& box) const {
    if (boxes_.size() > kUnindexedBoxes) return index_.qbegin(bgi::intersects(box)) != index_.qend();
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const FrameBox& own) { return bg::intersects(own, box); });
  }

  FrameMultiPolygon shape_;
  std::vector<FrameBox> boxes_;
  bgi::rtree<FrameBox, bgi::rstar<16>> index_;
};

// Joins shapes in a balanced order fixed by their number alone: neighbours in pairs,
// then pairs of pairs, …, so that each point takes part in a logarithmic number of
// unions. The unions of one round are independent and share the threads.
class PairwiseUnion {
 public:
  explicit PairwiseUnion(double largestSliver) : largestSliver_(largestSliver) {}

  // `progress` hears the unions done, of one fewer than the shapes.
  FrameMultiPolygon Join(std::vector<FrameMultiPolygon> shapes, unsigned threads,
                         const StepProgress& progress = {}) const {
    if (shapes.empty()) return {};
    const std::size_t unions = shapes.size() - 1;
    std::size_t doneBefore = 0;
    while (shapes.size() > 1) {
      const std::size_t pairs = shapes.size() / 2, left = shapes.size() - pairs;
      WorkAtOnce(
          pairs, threads,
          [&](std::size_t i) { shapes[2 * i] = Union(std::move(shapes[2 * i]), std::move(shapes[2 * i + 1])); },
          [&](std::size_t done) {
            if (progress) progress(doneBefore + done, unions);
          });
      for (std::size_t i = 1; i < left; ++i) shapes[i] = std::move(shapes[2 * i]);
      shapes.resize(left);
      doneBefore += pairs;
      if (progress) progress(doneBefore, unions);
    }
    return std::move(shapes.front());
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

  // The first of Boost.Geometry's ways to the union that keeps within its bounds, or else
  // the union on a grid.
  FrameMultiPolygon OverlaidUnion(FrameMultiPolygon a, FrameMultiPolygon b) const {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const UnionBounds bounds{bg::area(a), bg::area(b), a.size() + b.size(), largestSliver_};
    FrameMultiPolygon result = UnionWithHolesAside(a, b);
    if (!bounds.Hold(result)) result = JoinedWithRest(a, b);
    if (!bounds.Hold(result)) result = JoinedWithRest(b, a);
    if (!bounds.Hold(result) && (a.size() > 1 || b.size() > 1)) result = PartByPart(a, b);
    if (!bounds.Hold(result)) {
      std::optional<FrameMultiPolygon> onGrid = UnionOnGrid(a, b);
      if (!onGrid) throw MergedCorridorError("The merged corridor could not be made: the union of its pieces failed");
      result = std::move(*onGrid);
    }
    DropSlivers(result, largestSliver_);
    return result;
  }

  // The parts of the shape with more of them joined to the other shape one at a time:
  // other paths through Boost's overlay, each with the fallbacks of a union.
  FrameMultiPolygon PartByPart(FrameMultiPolygon a, FrameMultiPolygon b) const {
    if (a.size() > b.size()) std::swap(a, b);
    for (FramePolygon& part : b) a = OverlaidUnion(std::move(a), {std::move(part)});
    return a;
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
};

// The pieces' union, stretch by stretch, keeping the geodesic points of the corners
// that are left and the segment each came from.
class MergedShape {
 public:
  MergedShape(const GnomonicFrame& frame, const CorridorChoices& choices, const std::vector<const tGeoPoint*>& points)
      : frame_(frame), choices_(choices), covered_(CellsOver(frame, choices, points)) {}

  // Joins the pieces of each stretch but the parts `left` marks as drawn before, a few
  // stretches at a time on up to `threads` threads; `added` hears the last point of each
  // stretch once its pieces are in. The edges of a batch are held against the union of
  // the batches before it, which stays as it is while the batch is joined, so what is
  // left out does not depend on the number of threads. While the track rests (a quarter
  // of a batch's edges or more left out), the union of its batches so far is made beside
  // the next batch's joins, to hold edges against from the batch after.
  void AddSegments(const TrackSegments& segments, std::vector<DrawnBefore> left, unsigned threads,
                   const std::function<void(const tGeoPoint&)>& added) {
    const std::vector<Stretch> stretches = StretchesOf(segments);
    std::vector<FrameMultiPolygon> restingShapes;  // the last batch's, while the track rests
    for (std::size_t batch = 0; batch < stretches.size(); batch += kStretchesAtOnce) {
      const std::size_t count = std::min(kStretchesAtOnce, stretches.size() - batch);
      const bool resting = !restingShapes.empty();
      std::vector<JoinedStretch> joined(count);
      std::unique_ptr<const RecentCovers::Cover> lasting;
      WorkAtOnce(count + (resting ? 1 : 0), threads, [&](std::size_t i) {
        if (i == count) {
          lasting = LastingWith(std::move(restingShapes));
          return;
        }
        const Stretch& stretch = stretches[batch + i];
        const RecordedSegment& segment = segments[stretch.segment];
        const std::size_t leftOut = LeaveOutCovered(segment, stretch.first, stretch.end, left[stretch.segment]);
        joined[i] = Join(PiecesOfEdges(segment.points, stretch.first, stretch.end, choices_, left[stretch.segment]));
        joined[i].leftOut = leftOut;
        LookAt(joined[i]);
      });
      if (resting) recent_.SetLasting(std::move(lasting));
      restingShapes = RestingShapes(stretches, batch, joined);
      if (restingShapes.empty()) recent_.SetLasting(nullptr);
      for (std::size_t i = 0; i < count; ++i) {
        const Stretch& stretch = stretches[batch + i];
        Take(std::move(joined[i]), segments[stretch.segment].index);
        added(*segments[stretch.segment].points[stretch.end]);
      }
    }
  }

  FrameMultiPolygon Union(unsigned threads, const StepProgress& progress) && {
    // The corners grew by doubling; the union's working is the job's peak, without their slack.
    kept_.shrink_to_fit();
    keptSegment_.shrink_to_fit();
    return PairwiseUnion(LargestSliver(choices_)).Join(std::move(stretchShapes_), threads, progress);
  }
  const PieceAreas& Areas() const { return areas_; }
  // The geodesic point written for a corner of the union: the point it was projected
  // from, or for a crossing, the point that projects to it.
  tGeoPoint Corner(const FramePoint& p) const { return p.source == kNoSource ? frame_.Reverse(p) : kept_[p.source]; }
  std::size_t SegmentOf(std::size_t index) const { return keptSegment_[index]; }

 private:
  // Edges first…end−1 of a segment.
  struct Stretch {
    std::size_t segment, first, end;
  };

  // A stretch's pieces joined, its corners numbering its points, with what the stretches
  // after it are held against: the cells it covers and its cover.
  struct JoinedStretch {
    FrameMultiPolygon shape;
    std::vector<tGeoPoint> points;
    PieceAreas areas;
    std::vector<CoveredCells::RowRun> cells;
    std::unique_ptr<const RecentCovers::Cover> cover;
    std::size_t leftOut = 0;  // edges whose pieces the union before holds
  };

  // The batch's shapes if a quarter of its edges or more were left out, else none.
  static std::vector<FrameMultiPolygon> RestingShapes(const std::vector<Stretch>& stretches, std::size_t batch,
                                                      const std::vector<JoinedStretch>& joined) {
    std::size_t edges = 0, leftOut = 0;
    for (std::size_t i = 0; i < joined.size(); ++i) {
      edges += stretches[batch + i].end - stretches[batch + i].first;
      leftOut += joined[i].leftOut;
    }
    std::vector<FrameMultiPolygon> shapes;
    if (4 * leftOut < edges) return shapes;
    for (const JoinedStretch& stretch : joined)
      if (stretch.cover) shapes.push_back(stretch.cover->Shape());
    return shapes;
  }

  // The lasting cover joined with `shapes`, or none where it grows past kLastingGrowth
  // or the union fails: edges are then held against the stretches' covers alone.
  std::unique_ptr<const RecentCovers::Cover> LastingWith(std::vector<FrameMultiPolygon> shapes) const {
    std::size_t largest = 0;
    for (const FrameMultiPolygon& shape : shapes) largest = std::max(largest, bg::num_points(shape));
    if (const RecentCovers::Cover* lasting = recent_.Lasting()) shapes.insert(shapes.begin(), lasting->Shape());
    try {
      FrameMultiPolygon joined = PairwiseUnion(LargestSliver(choices_)).Join(std::move(shapes), 1);
      if (bg::num_points(joined) > kLastingGrowth * largest) return nullptr;
      return std::make_unique<const RecentCovers::Cover>(std::move(joined));
    } catch (const MergedCorridorError&) {
      return nullptr;
    }
  }

  static std::vector<Stretch> StretchesOf(const TrackSegments& segments) {
    std::vector<Stretch> stretches;
    for (std::size_t s = 0; s < segments.size(); ++s) {
      const std::size_t edges = segments[s].points.size() - 1;
      for (std::size_t first = 0; first < edges; first += kEdgesPerStretch)
        stretches.push_back({s, first, std::min(edges, first + kEdgesPerStretch)});
    }
    return stretches;
  }

  // How far an edge's pieces reach from it in the frame, at most: W, stretched by up to
  // the square of the secant of the arc from the frame's centre (by gnomonic projection)
  // and 1 % (the frame's sphere against the ellipsoid), with a centimetre to spare.
  static double ReachInFrame(const CorridorChoices& choices, double farthestFromCentre) {
    constexpr double kEarthRadius = 6'371'000;
    const double tangent = farthestFromCentre / kEarthRadius;
    return choices.Width * 1.01 * (1 + tangent * tangent) + 0.01;
  }

  static CoveredCells CellsOver(const GnomonicFrame& frame, const CorridorChoices& choices,
                                const std::vector<const tGeoPoint*>& points) {
    FramePoint low{HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL};
    double farthest = 0;
    for (const tGeoPoint* point : points) {
      const FramePoint p = frame.Forward(point->Lat, point->Lon);
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
      farthest = std::max(farthest, std::hypot(p.x, p.y));
    }
    const double reach = ReachInFrame(choices, farthest + 2 * choices.Width);
    return CoveredCells({low.x - 2 * reach, low.y - 2 * reach}, {high.x + 2 * reach, high.y + 2 * reach}, reach);
  }

  // Marks the edges first…end−1 whose pieces would fall wholly inside the union so far
  // as drawn before, bands and bends, and counts them. The segment's end edges keep their caps.
  std::size_t LeaveOutCovered(const RecordedSegment& segment, std::size_t first, std::size_t end,
                              DrawnBefore& drawn) const {
    const std::size_t lastEdge = segment.points.size() - 2;
    std::size_t leftOut = 0;
    FramePoint from = frame_.Forward(segment.points[first]->Lat, segment.points[first]->Lon);
    for (std::size_t e = first; e < end; ++e) {
      const FramePoint to = frame_.Forward(segment.points[e + 1]->Lat, segment.points[e + 1]->Lon);
      // Every corner of an edge's pieces between the segment's ends lies W from one of its two points.
      const auto reach = [&] {
        return std::max(frame_.Reach(from, segment.points[e]->Lat, choices_.Width),
                        frame_.Reach(to, segment.points[e + 1]->Lat, choices_.Width));
      };
      if (e > 0 && e < lastEdge && (covered_.Covers(from, to) || recent_.Hold(from, to, reach))) {
        drawn.bands[e] = drawn.bends[e] = true;
        ++leftOut;
      }
      from = to;
    }
    return leftOut;
  }

  JoinedStretch Join(CorridorPieces pieces) const {
    JoinedStretch joined;
    std::vector<FramePoint> projected;
    projected.reserve(pieces.Points.size());
    for (std::size_t i = 0; i < pieces.Points.size(); ++i) {
      projected.push_back(frame_.Forward(pieces.Points[i].Lat, pieces.Points[i].Lon));
      projected.back().source = i;
    }
    std::vector<FrameMultiPolygon> shapes;
    shapes.reserve(pieces.Rings.size());
    for (const std::vector<std::size_t>& ring : pieces.Rings) {
      FramePolygon piece;
      for (std::size_t i : ring) piece.outer().push_back(projected[i]);
      piece.outer().push_back(projected[ring.front()]);
      bg::correct(piece);
      const double area = bg::area(piece);
      joined.areas.largest = std::max(joined.areas.largest, area);
      joined.areas.sum += area;
      shapes.push_back({piece});
    }
    joined.shape = PairwiseUnion(LargestSliver(choices_)).Join(std::move(shapes), 1);
    joined.points = std::move(pieces.Points);
    return joined;
  }

  // What the stretch covers, found on the thread that joined it, to keep the calling
  // thread's share of the work small.
  void LookAt(JoinedStretch& joined) const {
    if (joined.shape.empty()) return;
    joined.cells = covered_.CellsCoveredBy(joined.shape);
    joined.cover = std::make_unique<const RecentCovers::Cover>(joined.shape);
  }

  void Take(JoinedStretch joined, std::size_t segment) {
    if (joined.shape.empty()) return;  // a stretch that the track has drawn before
    covered_.Mark(joined.cells);
    recent_.Add(std::move(joined.cover));
    Keep(joined.shape, joined.points, segment);
    stretchShapes_.push_back(std::move(joined.shape));
    areas_.largest = std::max(areas_.largest, joined.areas.largest);
    areas_.sum += joined.areas.sum;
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
          keptSegment_.push_back(static_cast<std::uint32_t>(segment));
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
  std::vector<FrameMultiPolygon> stretchShapes_;
  std::vector<tGeoPoint> kept_;
  std::vector<std::uint32_t> keptSegment_;  // a track holds fewer than 2^31 points
  PieceAreas areas_;
  CoveredCells covered_;
  RecentCovers recent_{kStretchesAtOnce};  // the last batch's stretches
};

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

// The checked union as geodesic parts, not yet on the file's grid, made on `threads`
// threads (one or more). Everything that made it, far larger than the parts, is gone
// once it returns.
std::vector<CorridorPart> MergedParts(const Track& track, const CorridorChoices& choices, const WorkProgress& progress,
                                      unsigned threads) {
  std::deque<tGeoPoint> dividingPoints;
  const TrackSegments segments = DividedSegments(RecordedSegments(track), dividingPoints);
  std::vector<const tGeoPoint*> all;
  for (const RecordedSegment& segment : segments) all.insert(all.end(), segment.points.begin(), segment.points.end());
  RefuseTrackThroughPoles(all);
  const GnomonicFrame frame = GnomonicFrame::AboutPoints(all, threads);

  const std::size_t trackPoints = track.Points.size();
  const auto tell = [&, inTrack = std::span(track.Points)](const tGeoPoint& reached) {
    const std::less<const tGeoPoint*> before;
    if (!progress || before(&reached, inTrack.data()) || !before(&reached, inTrack.data() + inTrack.size())) return;
    progress(WorkStep::Building, static_cast<std::size_t>(&reached - inTrack.data()) + 1, trackPoints);
  };
  MergedShape merged(frame, choices, all);
  merged.AddSegments(segments, RepeatedParts(segments), threads, tell);
  const PieceAreas pieceAreas = merged.Areas();
  FrameMultiPolygon shape = std::move(merged).Union(threads, ProgressOfStep(progress, WorkStep::Merging));
  platform::ReturnFreedMemory();  // the stretches' shapes and the unions' working
  const auto guard = [&](const FrameMultiPolygon& checked) {
    GuardMergedCorridor(
        checked, [&](const FramePoint& p) { return merged.Corner(p); }, segments, frame, choices, pieceAreas, threads);
  };
  // Most unions are valid, and Boost's check of that takes about as long as the guard:
  // with threads to spare, the guard looks at the union meanwhile, and again at a union
  // that needed repair.
  const std::launch validityCheck = threads > 1 ? std::launch::async | std::launch::deferred : std::launch::deferred;
  std::future<bool> validity = std::async(validityCheck, [&shape] { return bg::is_valid(shape); });
  std::exception_ptr fault;
  try {
    guard(shape);
  } catch (const MergedCorridorError&) {
    fault = std::current_exception();
  }
  const bool repairing = !validity.get();
  if (repairing) shape = Repaired(std::move(shape), LargestSliver(choices));
  if (shape.empty() || (repairing && !bg::is_valid(shape)))
    throw MergedCorridorError("The merged corridor could not be made without crossings");
  RefuseAroundPoles(frame, shape);
  if (repairing)
    guard(shape);
  else if (fault)
    std::rethrow_exception(fault);

  std::vector<CorridorPart> parts;
  parts.reserve(shape.size());
  for (const FramePolygon& polygon : shape) parts.push_back(PartOf(polygon, merged));
  return parts;
}

}  // namespace

Corridor BuildMergedCorridor(const Track& track, const CorridorChoices& choices, const WorkProgress& progress,
                             unsigned threads) {
  if (!(choices.Width > 0)) throw MergedCorridorError("A merged corridor needs a width above 0 metres");
  platform::ReturnFreedMemory();  // what reading the track, or an outline before, let go of
  const unsigned threadCount = threads == 0 ? platform::UsableCores() : threads;
  Corridor corridor{choices, MergedParts(track, choices, progress, threadCount)};
  platform::ReturnFreedMemory();  // the union in the frame, its checks and its corners
  SnapToSixDecimals(corridor.Parts, threadCount);
  platform::ReturnFreedMemory();
  return corridor;
}

}  // namespace brellum::geo
