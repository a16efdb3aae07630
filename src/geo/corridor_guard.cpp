#include "geo/corridor_guard.h"

#include <boost/geometry.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "geo/box_tree.h"
#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "geo/work_at_once.h"

namespace brellum::geo {
namespace {

namespace bg = boost::geometry;

constexpr double kDegree = 3.14159265358979323846 / 180;
constexpr double kEarthRadius = 6371008.8;  // the frame's sphere (metres)
constexpr double kPointTolerance = 1e-6 * kDegree * kEarthRadius;
constexpr double kCornerTolerance = 0.01;        // metres beyond W
constexpr double kPushedCornerTolerance = 0.02;  // metres beyond W, at ends pushed out
// A length on WGS 84 and the same length on the frame's sphere differ by less than
// 0.6 % either way (its radius against the ellipsoid's radii of curvature).
constexpr double kEllipsoidOverSphere = 1.01;
constexpr double kAreaSlack = 1e-6;  // of the area, for rounding
// Points or corners that a thread checks at a time, in order; the first fault in order
// is the one raised, as on one thread.
constexpr std::size_t kCheckBlock = 4096;
constexpr std::size_t kNoEdge = static_cast<std::size_t>(-1);

[[noreturn]] void Refuse(const std::string& fault) {
  throw MergedCorridorError("The merged corridor came out wrong: " + fault);
}

std::string Where(const tGeoPoint& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f, %.6f", static_cast<double>(p.Lat), static_cast<double>(p.Lon));
  return text;
}

FrameCorner At(const FramePoint& p) { return {p.x, p.y}; }

// The distance from p to the segment a–b in the plane, and where along it (0…1) the
// nearest point lies.
std::pair<double, double> ToSegment(const FrameCorner& p, const FrameCorner& a, const FrameCorner& b) {
  const double dx = b.get<0>() - a.get<0>(), dy = b.get<1>() - a.get<1>(), length2 = dx * dx + dy * dy;
  const double px = p.get<0>() - a.get<0>(), py = p.get<1>() - a.get<1>();
  const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
  return {std::hypot(px - t * dx, py - t * dy), t};
}

// The corridor's edges, for whether a point lies inside. The corridor is a valid
// shape whose rings run with its inside on their left, so a point lies inside when
// it lies on the inside side of its nearest edge, or, nearest to a corner, inside the
// corner's angle for one of the rings through it. Unlike a ray's crossings, which a
// winding corridor makes many of, that looks only near the point.
class CorridorEdges {
 public:
  explicit CorridorEdges(const FrameMultiPolygon& corridor)
      : rings_(RingsOf(corridor)), tree_(rings_.edges.size(), EdgeBox{&rings_.edges}) {}
  CorridorEdges(const CorridorEdges&) = delete;  // the tree looks at this object's edges
  CorridorEdges& operator=(const CorridorEdges&) = delete;

  // Where p lies: inside beyond rounding, on an edge to within rounding, or outside.
  enum class Place { kInside, kOnEdge, kOutside };
  Place PlaceOf(const FrameCorner& p, double tolerance) const {
    const std::vector<Nearest> nearest = NearestEdges(p);
    if (nearest.empty()) return Place::kOutside;
    if (nearest.front().distance <= tolerance) return Place::kOnEdge;
    const bool inside = std::any_of(nearest.begin(), nearest.end(), [&](const Nearest& n) { return InsideAt(n, p); });
    return inside ? Place::kInside : Place::kOutside;
  }

  // Whether no edge comes near the segment a–b: none of their boxes meets its box, so
  // b lies on the same side of every ring as a.
  bool NoneNear(const FrameCorner& a, const FrameCorner& b) const { return !tree_.AnyMeets(SegmentBox(a, b)); }

 private:
  using Edge = std::pair<FrameCorner, FrameCorner>;
  struct Rings {
    std::vector<Edge> edges;
    std::vector<std::size_t> starts;  // each ring's first edge, and then the number of edges
  };
  struct EdgeBox {
    const std::vector<Edge>* edges;
    FrameBox operator()(std::size_t i) const { return SegmentBox((*edges)[i].first, (*edges)[i].second); }
  };
  struct Nearest {
    std::size_t edge;
    double distance, along;  // along the edge, 0…1
  };

  static Rings RingsOf(const FrameMultiPolygon& corridor) {
    Rings rings;
    auto add = [&](const FrameRing& ring) {
      rings.starts.push_back(rings.edges.size());
      for (std::size_t i = 0; i + 1 < ring.size(); ++i) rings.edges.push_back({At(ring[i]), At(ring[i + 1])});
    };
    for (const FramePolygon& polygon : corridor) {
      add(polygon.outer());
      for (const FrameRing& hole : polygon.inners()) add(hole);
    }
    rings.starts.push_back(rings.edges.size());
    return rings;
  }

  // The edge nearest p, with any others as near within rounding (at a shared corner).
  std::vector<Nearest> NearestEdges(const FrameCorner& p) const {
    std::vector<Nearest> found;
    double best = HUGE_VAL;
    const double slack = 1e-9 * (std::fabs(p.get<0>()) + std::fabs(p.get<1>()) + 1);
    tree_.ForEachNearest(p, rings_.edges.size(), [&](std::size_t e, double boxDistanceSquared) {
      if (boxDistanceSquared > (best + slack) * (best + slack)) return false;
      const Edge& edge = rings_.edges[e];
      const auto [distance, along] = ToSegment(p, edge.first, edge.second);
      best = std::min(best, distance);
      found.push_back({e, distance, along});
      return true;
    });
    std::erase_if(found, [&](const Nearest& n) { return n.distance > best + slack; });
    std::sort(found.begin(), found.end(), [](const Nearest& a, const Nearest& b) { return a.distance < b.distance; });
    return found;
  }

  // Whether p lies on the inside of the edge, or, where its nearest point is a corner,
  // within the inside angle there of the edge's ring.
  bool InsideAt(const Nearest& nearest, const FrameCorner& p) const {
    const std::vector<Edge>& edges = rings_.edges;
    const std::size_t e = nearest.edge;
    if (nearest.along > 0 && nearest.along < 1) return LeftOf(edges[e], p) > 0;
    const std::size_t in = nearest.along == 0 ? Previous(e) : e, out = nearest.along == 0 ? e : Next(e);
    const bool leftOfIn = LeftOf(edges[in], p) > 0, leftOfOut = LeftOf(edges[out], p) > 0;
    const bool convex = TwiceSignedArea(edges[in].first, edges[out].first, edges[out].second) > 0;
    return convex ? leftOfIn && leftOfOut : leftOfIn || leftOfOut;
  }

  static double Cross(const FrameCorner& a, const FrameCorner& b, const FrameCorner& c) {
    return (b.get<0>() - a.get<0>()) * (c.get<1>() - a.get<1>()) -
           (b.get<1>() - a.get<1>()) * (c.get<0>() - a.get<0>());
  }
  static double LeftOf(const Edge& edge, const FrameCorner& p) { return Cross(edge.first, edge.second, p); }

  std::size_t RingStart(std::size_t e) const {
    return *(std::upper_bound(rings_.starts.begin(), rings_.starts.end(), e) - 1);
  }
  std::size_t RingEnd(std::size_t e) const { return *std::upper_bound(rings_.starts.begin(), rings_.starts.end(), e); }
  std::size_t Previous(std::size_t e) const { return e == RingStart(e) ? RingEnd(e) - 1 : e - 1; }
  std::size_t Next(std::size_t e) const { return e + 1 == RingEnd(e) ? RingStart(e) : e + 1; }

  Rings rings_;
  BoxTree<EdgeBox> tree_;
};

// Metres east and north of a point, each point placed by the ellipsoid's radii of
// curvature halfway between it and the centre (the mid-latitude rule): distances and
// bearings from the centre are right to a part in (D/R)² at distance D. An edge of
// length L bends from its chord in the view, as a geodesic from a rhumb line, by less
// than L²(1 + |tan φ|)/2R; its distance is off by less than that and (D + L)³(1 + tan²φ)/R².
class LocalView {
 public:
  explicit LocalView(const tGeoPoint& centre)
      : centre_(centre), shape_(GetEllipsoidShape(kWgs84)), phi_(static_cast<double>(centre.Lat) * kDegree) {
    const double tan = std::tan(phi_);
    curvature_ = (1 + tan * tan) / (kEarthRadius * kEarthRadius);
    bend_ = (1 + std::fabs(tan)) / (2 * kEarthRadius);
  }

  // The distance from the centre to the edge a–b, and how far off it may be.
  std::pair<double, double> ToEdge(const tGeoPoint& a, const tGeoPoint& b) const {
    const FrameCorner viewA = View(a), viewB = View(b);
    const double far = std::max(std::hypot(viewA.get<0>(), viewA.get<1>()), std::hypot(viewB.get<0>(), viewB.get<1>()));
    const double length = std::hypot(viewB.get<0>() - viewA.get<0>(), viewB.get<1>() - viewA.get<1>());
    const double span = far + length;
    return {ToSegment({0, 0}, viewA, viewB).first, span * span * span * curvature_ + length * length * bend_ + 1e-6};
  }

 private:
  FrameCorner View(const tGeoPoint& p) const {
    const double a = static_cast<double>(shape_.SemiMajor), f = static_cast<double>(shape_.Flattening);
    const double e2 = f * (2 - f), north = static_cast<double>(p.Lat - centre_.Lat) * kDegree;
    const double middle = phi_ + north / 2, sin = std::sin(middle), w = std::sqrt(1 - e2 * sin * sin);
    double east = static_cast<double>(p.Lon - centre_.Lon);
    east -= 360 * std::round(east / 360);
    return {a / w * std::cos(middle) * east * kDegree, a * (1 - e2) / (w * w * w) * north};
  }

  tGeoPoint centre_;
  EllipsoidShape shape_;
  double phi_;        // the centre's latitude (radians)
  double curvature_;  // (1 + tan²φ)/R²
  double bend_;       // (1 + |tan φ|)/2R
};

// The geodesic distance (metres) from g to the edge a–b, found where the geodesic from
// g meets the edge square on, by steps along the edge from `along` metres.
double DistanceToEdge(const tGeoPoint& g, const tGeoPoint& a, const tGeoPoint& b, long double along) {
  const GeodesicLine edge = SolveLineOnWgs84(a, b);
  long double s = std::clamp<long double>(along, 0, edge.Length);
  for (int step = 0; step < 50; ++step) {
    const tGeoPoint foot = ReachOnWgs84(a, edge.Fwd, s);
    const GeodesicLine toG = SolveLineOnWgs84(foot, g);
    const double heading =
        s < edge.Length ? SolveLineOnWgs84(foot, b).Fwd : BearingSum(SolveLineOnWgs84(foot, a).Fwd, 180);
    const long double next =
        std::clamp<long double>(s + toG.Length * std::cos(BearingDiff(heading, toG.Fwd) * kDegree), 0, edge.Length);
    if (std::fabs(next - s) < 1e-6L) return static_cast<double>(toG.Length);
    s = next;
  }
  return static_cast<double>(SolveLineOnWgs84(ReachOnWgs84(a, edge.Fwd, s), g).Length);
}

// Whether g lies within `reach` metres of the edge a–b on WGS 84. In the azimuthal
// equidistant view about g distances from g are true, and an edge at distance d bends
// from its chord by less than L²·d/(8R²); only where that leaves it open is the edge
// searched for the foot of the perpendicular.
bool EdgeWithin(const tGeoPoint& g, const tGeoPoint& a, const tGeoPoint& b, double reach) {
  const GeodesicLine toA = SolveLineOnWgs84(g, a), toB = SolveLineOnWgs84(g, b);
  const auto view = [](const GeodesicLine& line) {
    const double s = static_cast<double>(line.Length);
    return FrameCorner(s * std::sin(line.Fwd * kDegree), s * std::cos(line.Fwd * kDegree));
  };
  const FrameCorner viewA = view(toA), viewB = view(toB);
  const auto [distance, t] = ToSegment({0, 0}, viewA, viewB);
  const double length = std::hypot(viewB.get<0>() - viewA.get<0>(), viewB.get<1>() - viewA.get<1>());
  const double bend = length * length * distance / (4 * kEarthRadius * kEarthRadius) + 1e-6;
  if (distance + bend <= reach) return true;
  if (distance - bend > reach) return false;
  return DistanceToEdge(g, a, b, t * length) <= reach;
}

// The track's edges (pushed out by W at both ends where the ends are), in the frame.
class TrackEdges {
 public:
  TrackEdges(const TrackSegments& segments, const GnomonicFrame& frame, const CorridorChoices& choices)
      : tree_(Collect(segments, frame, choices), EdgeBox{this}) {}
  TrackEdges(const TrackEdges&) = delete;  // the tree looks at this object's edges
  TrackEdges& operator=(const TrackEdges&) = delete;

  // Whether g, at p in the frame, lies within `reach` metres of an edge: edge by edge,
  // nearest in the frame first, by the local view about g, which nearly always settles it
  // on the nearest, and exactly where the view leaves it open; until the edges lie too far
  // in the frame to be within reach. (Where W is many times a cloud of fixes, every edge
  // lies about as far from a corner: the nearest are the ones to ask.)
  // `cleared` names the edge that cleared the corner before, if any (its neighbours on
  // the ring nearly always lie as near to it), and then the one that clears this one.
  bool Within(const FramePoint& p, const tGeoPoint& g, double reach, std::size_t& cleared) const {
    const LocalView local(g);
    if (cleared != kNoEdge && Clears(local, cleared, reach)) return true;
    cleared = kNoEdge;
    const FrameCorner at = At(p);
    const double fromCentre = std::hypot(p.x, p.y) + 2 * reach;
    const double stretch = 1 + fromCentre * fromCentre / (kEarthRadius * kEarthRadius);
    const double farthest = reach * kEllipsoidOverSphere * stretch;  // in the frame
    bool within = false;
    tree_.ForEachNearest(
        at, edgeStarts_.size(),
        [&](std::size_t k, double distanceSquared) {
          if (distanceSquared > farthest * farthest) return false;
          const std::size_t edge = edgeStarts_[k];
          const auto [distance, error] = local.ToEdge(*points_[edge], *points_[edge + 1]);
          if (distance + error <= reach) {
            cleared = edge;
            within = true;
          } else if (distance - error <= reach && EdgeWithin(g, *points_[edge], *points_[edge + 1], reach)) {
            within = true;
          }
          return !within;
        },
        [&](std::size_t k) {
          const double distance = ToSegment(at, projected_[edgeStarts_[k]], projected_[edgeStarts_[k] + 1]).first;
          return distance * distance;
        });
    return within;
  }

 private:
  // The box of the k-th edge.
  struct EdgeBox {
    const TrackEdges* track;
    FrameBox operator()(std::size_t k) const {
      const std::size_t i = track->edgeStarts_[k];
      return SegmentBox(track->projected_[i], track->projected_[i + 1]);
    }
  };

  // Gathers the points, pushed-out ends and edges; returns the number of edges.
  std::size_t Collect(const TrackSegments& segments, const GnomonicFrame& frame, const CorridorChoices& choices) {
    pushedEnds_.reserve(2 * segments.size());
    for (const RecordedSegment& recorded : segments) {
      const std::vector<const tGeoPoint*>& segment = recorded.points;
      const std::size_t first = points_.size();
      if (choices.Extended) points_.push_back(PushedEnd(*segment[1], *segment[0], choices.Width));
      points_.insert(points_.end(), segment.begin(), segment.end());
      if (choices.Extended) points_.push_back(PushedEnd(*segment[segment.size() - 2], *segment.back(), choices.Width));
      for (std::size_t i = first; i < points_.size(); ++i)
        projected_.push_back(At(frame.Forward(points_[i]->Lat, points_[i]->Lon)));
      for (std::size_t i = first; i + 1 < points_.size(); ++i) edgeStarts_.push_back(i);
    }
    return edgeStarts_.size();
  }

  // Whether the local view alone puts the edge within reach.
  bool Clears(const LocalView& local, std::size_t edge, double reach) const {
    const auto [distance, error] = local.ToEdge(*points_[edge], *points_[edge + 1]);
    return distance + error <= reach;
  }

  // W beyond `end` along the heading the builder pushes it out by: the bearing of the
  // end edge at its other point.
  const tGeoPoint* PushedEnd(const tGeoPoint& before, const tGeoPoint& end, double width) {
    pushedEnds_.push_back(ReachOnWgs84(end, SolveLineOnWgs84(before, end).Fwd, width));
    return &pushedEnds_.back();
  }

  std::vector<tGeoPoint> pushedEnds_;
  std::vector<const tGeoPoint*> points_;  // edge i runs from point i to point i + 1
  std::vector<FrameCorner> projected_;    // the points in the frame
  std::vector<std::size_t> edgeStarts_;   // the edges within segments
  BoxTree<EdgeBox> tree_;                 // declared last: it is built from the rest
};

void CheckArea(const FrameMultiPolygon& corridor, const PieceAreas& pieces) {
  const double area = bg::area(corridor);
  if (area < pieces.largest * (1 - kAreaSlack) || area > pieces.sum * (1 + kAreaSlack)) {
    char text[160];
    std::snprintf(text, sizeof text, "its area (%.0f m²) lies outside what its pieces allow (%.0f to %.0f m²)", area,
                  pieces.largest, pieces.sum);
    Refuse(text);
  }
}

// How far outside the corridor's edge each track point may lie: within rounding, but a
// segment's end point, at no ends or flat ones not pushed out, by how far the
// end passes it. The end runs between the two side points there, which the builder
// places with the end edge's bearings at its two points; where the meridians converge
// those differ by Δ, and the end passes W·sin(Δ/2) from the point (22 cm for a 5 km edge
// east at 47° and W = 500 m).
class PointTolerances {
 public:
  PointTolerances(const TrackSegments& segments, const CorridorChoices& choices) {
    const bool endsThroughPoints =
        choices.Ends == EndShape::None || (choices.Ends == EndShape::Flat && !choices.Extended);
    if (!endsThroughPoints) return;
    std::size_t first = 0;
    for (const RecordedSegment& segment : segments) {
      const std::vector<const tGeoPoint*>& points = segment.points;
      const std::size_t last = first + points.size() - 1;
      ends_.emplace_back(first, Miss(*points[0], *points[1], choices.Width));
      ends_.emplace_back(last, Miss(*points[points.size() - 2], *points.back(), choices.Width));
      first = last + 1;
    }
  }

  // For the i-th of the segments' points laid end to end, at p in the frame.
  double At(std::size_t i, const FrameCorner& p) const {
    const auto end = std::lower_bound(ends_.begin(), ends_.end(), std::pair{i, 0.0});
    if (end == ends_.end() || end->first != i) return kPointTolerance;
    const double fromCentre = std::hypot(p.get<0>(), p.get<1>()) / kEarthRadius;
    return kPointTolerance + end->second * kEllipsoidOverSphere * (1 + fromCentre * fromCentre);
  }

 private:
  // W·sin(Δ/2) for the edge a–b.
  static double Miss(const tGeoPoint& a, const tGeoPoint& b, double width) {
    const GeodesicLine edge = SolveLineOnWgs84(a, b);
    const double turn = std::fabs(BearingDiff(edge.Fwd, BearingSum(edge.Back, 180))) * kDegree;
    return width * std::sin(turn / 2);
  }

  std::vector<std::pair<std::size_t, double>> ends_;  // (point, how far the end passes it), in order
};

// A track point lies inside when the one before it in its block does, beyond rounding,
// and no edge comes near the way between them; most of a corridor's points lie deep
// inside, and that test touches no edge at all.
void CheckTrackInside(const FrameMultiPolygon& corridor, const TrackSegments& segments, const GnomonicFrame& frame,
                      const CorridorChoices& choices, unsigned threads) {
  using Place = CorridorEdges::Place;
  const CorridorEdges edges(corridor);
  const PointTolerances tolerances(segments, choices);
  std::vector<const tGeoPoint*> points;
  for (const auto& segment : segments) points.insert(points.end(), segment.points.begin(), segment.points.end());
  WorkInBlocks(points.size(), kCheckBlock, threads, [&](std::size_t, std::size_t first, std::size_t end) {
    FrameCorner before;
    bool beforeInside = false;
    for (std::size_t i = first; i < end; ++i) {
      const tGeoPoint& point = *points[i];
      const FrameCorner p = At(frame.Forward(point.Lat, point.Lon));
      if (!beforeInside || !edges.NoneNear(before, p)) {
        const Place place = edges.PlaceOf(p, tolerances.At(i, p));
        if (place == Place::kOutside) Refuse("the track point at " + Where(point) + " lies outside it");
        beforeInside = place == Place::kInside;
      }
      before = p;
    }
  });
}

// How far from the track pushed out a corner may lie. The builder places the corners at
// ends pushed out W along the end heading from a side point, a heading that, taken on
// from the end point, strays from square to the track by up to W(1 + |tan φ|)/R where
// the meridians converge: the corner lies up to W²(1 + |tan φ|)/R beyond W (0.93 of that
// at most, by GeographicLib, for W up to 10 km and latitudes up to 85°).
double PushedCornerReach(double width, const tGeoPoint& corner) {
  const double convergence = 1 + std::fabs(std::tan(static_cast<double>(corner.Lat) * kDegree));
  return width + kPushedCornerTolerance + 1.5 * width * width * convergence / kEarthRadius;
}

void CheckCorners(const FrameMultiPolygon& corridor, const std::function<tGeoPoint(const FramePoint&)>& cornerOf,
                  const TrackSegments& segments, const GnomonicFrame& frame, const CorridorChoices& choices,
                  unsigned threads) {
  const TrackEdges track(segments, frame, choices);
  const auto reachAt = [&](const tGeoPoint& corner) {
    return choices.Extended ? PushedCornerReach(choices.Width, corner) : choices.Width + kCornerTolerance;
  };
  std::vector<const FramePoint*> corners;
  auto add = [&](const FrameRing& ring) {
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) corners.push_back(&ring[i]);
  };
  for (const FramePolygon& polygon : corridor) {
    add(polygon.outer());
    for (const FrameRing& hole : polygon.inners()) add(hole);
  }
  WorkInBlocks(corners.size(), kCheckBlock, threads, [&](std::size_t, std::size_t first, std::size_t end) {
    std::size_t cleared = kNoEdge;
    for (std::size_t i = first; i < end; ++i) {
      const tGeoPoint corner = cornerOf(*corners[i]);
      if (!track.Within(*corners[i], corner, reachAt(corner), cleared))
        Refuse("its corner at " + Where(corner) + " lies farther than the width from the track");
    }
  });
}

}  // namespace

void GuardMergedCorridor(const FrameMultiPolygon& corridor, const std::function<tGeoPoint(const FramePoint&)>& cornerOf,
                         const TrackSegments& segments, const GnomonicFrame& frame, const CorridorChoices& choices,
                         const PieceAreas& pieces, unsigned threads) {
  CheckArea(corridor, pieces);
  CheckTrackInside(corridor, segments, frame, choices, threads);
  CheckCorners(corridor, cornerOf, segments, frame, choices, threads);
}

}  // namespace brellum::geo
