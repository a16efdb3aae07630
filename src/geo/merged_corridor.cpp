#include "geo/merged_corridor.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/union.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "geo/corridor.h"
#include "geo/corridor_pieces.h"
#include "geo/gnomonic_frame.h"
#include "geo/hole_cuts.h"
#include "geo/plane_polygon.h"

namespace brellum {
namespace {

namespace bg = boost::geometry;

// Edges whose pieces are joined before their union meets the rest: enough to make
// the union's work worth its set-up, few enough to keep the pieces' points small.
constexpr std::size_t kEdgesPerStretch = 256;

// Rings smaller than this (square metres) are rounding debris, far below what a
// track file can draw (its sixth decimal of a degree is about 0.1 m).
constexpr double kLargestSliver = 1e-4;

using Segments = std::vector<std::vector<const tGeoPoint*>>;

// The recorded segments (code 1 starts one) without consecutive repeats of a point;
// segments of a single distinct point are left out.
Segments RecordedSegments(const tEarthShape& track, std::int32_t lastIndex) {
  if (lastIndex >= 0 && static_cast<std::size_t>(lastIndex) >= track.size())
    throw TrackShapeError("The track holds fewer points than its last index names");
  Segments segments;
  std::vector<const tGeoPoint*> current;
  auto close = [&] {
    if (current.size() >= 2) segments.push_back(std::move(current));
    current.clear();
  };
  for (std::int32_t i = 0; i <= lastIndex; ++i) {
    const tGeoPoint& p = track[static_cast<std::size_t>(i)];
    if (p.Code == 1) close();
    if (current.empty() || p.Lat != current.back()->Lat || p.Lon != current.back()->Lon) current.push_back(&p);
  }
  close();
  if (segments.empty()) throw TrackShapeError("The track needs at least two different points");
  return segments;
}

void DropSlivers(PlaneMultiPolygon& shape, double largestSliver) {
  auto tiny = [&](const PlaneRing& ring) { return std::fabs(bg::area(ring)) < largestSliver; };
  std::erase_if(shape, [&](const PlanePolygon& p) { return tiny(p.outer()); });
  for (PlanePolygon& p : shape) std::erase_if(p.inners(), tiny);
}

// Unions added shapes in a balanced order (pairs, then pairs of pairs, …), so that
// each point takes part in a logarithmic number of unions.
class UnionCascade {
 public:
  explicit UnionCascade(double largestSliver) : largestSliver_(largestSliver) {}

  void Add(PlaneMultiPolygon shape) {
    std::size_t rank = 0;
    while (!stack_.empty() && stack_.back().first == rank) {
      shape = Union(stack_.back().second, shape);
      stack_.pop_back();
      ++rank;
    }
    stack_.emplace_back(rank, std::move(shape));
  }

  PlaneMultiPolygon Result() && {
    PlaneMultiPolygon result;
    while (!stack_.empty()) {
      result = result.empty() ? std::move(stack_.back().second) : Union(stack_.back().second, result);
      stack_.pop_back();
    }
    return result;
  }

 private:
  PlaneMultiPolygon Union(const PlaneMultiPolygon& a, const PlaneMultiPolygon& b) const {
    PlaneMultiPolygon result;
    bg::union_(a, b, result);
    DropSlivers(result, largestSliver_);
    return result;
  }

  double largestSliver_;
  std::vector<std::pair<std::size_t, PlaneMultiPolygon>> stack_;
};

// The pieces' union, stretch by stretch, keeping the geodesic points of the corners
// that are left.
class MergedShape {
 public:
  MergedShape(const GnomonicFrame& frame, const CorridorShape& shape)
      : frame_(frame), shape_(shape), cascade_(std::min(kLargestSliver, 1e-6 * shape.Width * shape.Width)) {}

  // `added` hears the last point of each stretch once its pieces are in.
  void AddSegment(const std::vector<const tGeoPoint*>& segment, const std::function<void(const tGeoPoint&)>& added) {
    const std::size_t edges = segment.size() - 1;
    for (std::size_t first = 0; first < edges; first += kEdgesPerStretch) {
      const std::size_t end = std::min(edges, first + kEdgesPerStretch);
      AddStretch(PiecesOfEdges(segment, first, end, shape_));
      added(*segment[end]);
    }
  }

  PlaneMultiPolygon Union() && { return std::move(cascade_).Result(); }
  const tGeoPoint& Source(std::size_t index) const { return kept_[index]; }

 private:
  void AddStretch(const CorridorPieces& pieces) {
    std::vector<PlanePoint> projected;
    projected.reserve(pieces.Points.size());
    for (std::size_t i = 0; i < pieces.Points.size(); ++i) {
      projected.push_back(frame_.Forward(pieces.Points[i].Lat, pieces.Points[i].Lon));
      projected.back().source = i;
    }
    UnionCascade stretch(std::min(kLargestSliver, 1e-6 * shape_.Width * shape_.Width));
    for (const std::vector<std::size_t>& ring : pieces.Rings) {
      PlanePolygon piece;
      for (std::size_t i : ring) piece.outer().push_back(projected[i]);
      piece.outer().push_back(projected[ring.front()]);
      bg::correct(piece);
      stretch.Add({piece});
    }
    PlaneMultiPolygon joined = std::move(stretch).Result();
    Keep(joined, pieces.Points);
    cascade_.Add(std::move(joined));
  }

  // Stores the geodesic points of the corners left and renumbers them to match.
  void Keep(PlaneMultiPolygon& shape, const std::vector<tGeoPoint>& points) {
    std::vector<std::size_t> renumbered(points.size(), kNoSource);
    auto keep = [&](PlaneRing& ring) {
      for (PlanePoint& p : ring) {
        if (p.source == kNoSource) continue;
        std::size_t& kept = renumbered[p.source];
        if (kept == kNoSource) {
          kept = kept_.size();
          kept_.push_back(points[p.source]);
        }
        p.source = kept;
      }
    };
    for (PlanePolygon& polygon : shape) {
      keep(polygon.outer());
      for (PlaneRing& hole : polygon.inners()) keep(hole);
    }
  }

  const GnomonicFrame& frame_;
  CorridorShape shape_;
  UnionCascade cascade_;
  std::vector<tGeoPoint> kept_;
};

void RefuseAroundPoles(const GnomonicFrame& frame, const PlaneMultiPolygon& shape) {
  for (const bool north : {true, false}) {
    PlanePoint pole;
    if (frame.HoldsPole(north, pole) && bg::covered_by(pole, shape))
      throw MergedCorridorError("The merged corridor would enclose a pole, which a track file cannot draw");
  }
}

// Corners closer than this (metres) are rounding twins: the two side points at a
// bend that turns by a few ulps, or the two feet of a needle, an edge that goes out
// and comes back along itself to within rounding. Left in, they make edges that
// double back along their neighbours.
constexpr double kTwinDistance = 1e-6;

bool Twins(const PlanePoint& a, const PlanePoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < kTwinDistance; }

// The ring without twins and needles.
std::vector<PlanePoint> WithoutTwins(const std::vector<PlanePoint>& ring) {
  std::vector<PlanePoint> kept;
  kept.reserve(ring.size());
  for (const PlanePoint& p : ring) {
    if (!kept.empty() && Twins(kept.back(), p)) continue;
    if (kept.size() >= 2 && Twins(kept[kept.size() - 2], p)) {
      kept.pop_back();  // the needle's tip; p is the twin of its foot
      continue;
    }
    kept.push_back(p);
  }
  while (kept.size() > 1 && Twins(kept.back(), kept.front())) kept.pop_back();
  return kept;
}

// Appends a ring's points with longitudes kept continuous along it, the first one
// within −180…180, and Code 1 on the first point of every ring after the first.
void AppendRing(tEarthShape& out, const std::vector<PlanePoint>& ring, const GnomonicFrame& frame,
                const MergedShape& merged) {
  const bool first = out.empty();
  long double previousLon = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    tGeoPoint p = ring[i].source == kNoSource ? frame.Reverse(ring[i]) : merged.Source(ring[i].source);
    if (i == 0) {
      while (p.Lon > 180) p.Lon -= 360;
      while (p.Lon < -180) p.Lon += 360;
    } else {
      while (p.Lon - previousLon > 180) p.Lon -= 360;
      while (p.Lon - previousLon < -180) p.Lon += 360;
    }
    previousLon = p.Lon;
    p.Code = (i == 0 && !first) ? 1 : 0;
    out.push_back(p);
  }
}

}  // namespace

tEarthShape BuildMergedCorridor(const tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape,
                                double corridorWidth, bool bufferEnds, const CorridorProgress& progress) {
  if (!(corridorWidth > 0)) throw MergedCorridorError("A merged corridor needs a width above 0 metres");
  const Segments segments = RecordedSegments(track, lastIndex);
  std::vector<const tGeoPoint*> all;
  for (const auto& segment : segments) all.insert(all.end(), segment.begin(), segment.end());
  const GnomonicFrame frame = GnomonicFrame::AboutPoints(all);

  // The cascade's last unions are the largest: all is told only when they are done.
  const auto trackPoints = static_cast<std::size_t>(lastIndex) + 1;
  const auto tell = [&](const tGeoPoint& reached) {
    if (progress)
      progress(std::min(static_cast<std::size_t>(&reached - track.data()) + 1, trackPoints - 1), trackPoints);
  };
  MergedShape merged(frame, {endShape, corridorWidth, bufferEnds});
  for (const auto& segment : segments) merged.AddSegment(segment, tell);
  const PlaneMultiPolygon shape = std::move(merged).Union();
  if (shape.empty() || !bg::is_valid(shape))
    throw MergedCorridorError("The merged corridor could not be made without crossings");
  RefuseAroundPoles(frame, shape);

  tEarthShape out;
  for (const PlanePolygon& polygon : shape) AppendRing(out, WithoutTwins(JoinHoles(polygon)), frame, merged);
  const std::size_t count = out.size();
  out.resize(std::max(kCorridorCapacity, count + 1));
  out[count] = kTerminator;
  if (progress) progress(trackPoints, trackPoints);
  return out;
}

}  // namespace brellum
