/*
 * Flattens a shape's rings into pointers to edge starts, then answers nearness and inside tests
 * from them. Construction gathers the edges, boxes them and builds the tree; the queries then only
 * read. The tree picks candidates by box, and exact arithmetic on the corners decides. The
 * distance to a point walks all the edges instead.
 */
#include "geo/shape_edges.h"

#include <boost/geometry/algorithms/comparable_distance.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <algorithm>
#include <cmath>

namespace brellum::geo {
namespace {

std::vector<const FramePoint*> EdgesOf(const FrameMultiPolygon& shape) {
  std::vector<const FramePoint*> edges;
  const auto add = [&](const FrameRing& ring) {
    // A ring's last corner starts no edge, so the corner after a stored pointer is always in the
    // same ring.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) edges.push_back(&ring[i]);
  };
  for (const FramePolygon& polygon : shape) {
    add(polygon.outer());
    for (const FrameRing& hole : polygon.inners()) add(hole);
  }
  return edges;
}

FrameBox BoxOfEdges(const std::vector<const FramePoint*>& edges) {
  // Inside out until a corner widens it, and left so for a shape without edges.
  FrameBox box{{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
  for (const FramePoint* first : edges) boost::geometry::expand(box, FrameCorner(first->x, first->y));
  return box;
}

}  // namespace

ShapeEdges::ShapeEdges(const FrameMultiPolygon& shape)
    : edges_(EdgesOf(shape)), box_(BoxOfEdges(edges_)), tree_(edges_.size(), EdgeBox{this}) {}

bool ShapeEdges::AnyMeets(const FrameBox& box) const { return tree_.AnyMeets(box); }

bool ShapeEdges::AnyWithin(const FramePoint& a, const FramePoint& b, double distance) const {
  const FrameBox near{{std::min(a.x, b.x) - distance, std::min(a.y, b.y) - distance},
                      {std::max(a.x, b.x) + distance, std::max(a.y, b.y) + distance}};
  using Segment = boost::geometry::model::segment<FramePoint>;
  const Segment segment(a, b);
  bool within = false;
  tree_.ForEachMeetingUntil(near, [&](std::size_t e) {
    // The square of the distance, as Boost compares distances in the plane; 0 where they meet.
    within =
        boost::geometry::comparable_distance(segment, Segment(*edges_[e], *(edges_[e] + 1))) <= distance * distance;
    // False ends the search at the first edge near enough.
    return !within;
  });
  return within;
}

double ShapeEdges::DistanceTo(const FramePoint& p) const {
  // A scan, not a nearest-first search: it is asked once for each shape, on the threads
  // that join the stretches, where the search's per-thread queue crashed the Windows
  // build under Wine.
  using Segment = boost::geometry::model::segment<FramePoint>;
  double nearestSquared = HUGE_VAL;
  for (const FramePoint* first : edges_)
    nearestSquared = std::min(nearestSquared, boost::geometry::comparable_distance(p, Segment(first[0], first[1])));
  return std::sqrt(nearestSquared);
}

bool ShapeEdges::Holds(const FramePoint& p) const {
  std::size_t crossings = 0;
  const double farthest = box_.max_corner().get<0>();
  // The maximum keeps the box from turning inside out when p lies east of the shape or there are
  // no edges.
  tree_.ForEachMeeting(FrameBox{{p.x, p.y}, {std::max(farthest, p.x), p.y}}, [&](std::size_t e) {
    const FramePoint &from = *edges_[e], &to = *(edges_[e] + 1);
    // A corner level with p counts as below, so a ray through a corner shared by a rising pair
    // counts once. Level edges drop out here, which keeps the division below from being by zero.
    if ((from.y > p.y) == (to.y > p.y)) return;
    const bool east =
        std::min(from.x, to.x) > p.x ||
        (std::max(from.x, to.x) > p.x && from.x + (p.y - from.y) / (to.y - from.y) * (to.x - from.x) > p.x);
    if (east) ++crossings;
  });
  return crossings % 2 == 1;
}

}  // namespace brellum::geo
