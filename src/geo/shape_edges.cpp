#include "geo/shape_edges.h"

#include <algorithm>
#include <cmath>

namespace brellum::geo {
namespace {

std::vector<const FramePoint*> EdgesOf(const FrameMultiPolygon& shape) {
  std::vector<const FramePoint*> edges;
  const auto add = [&](const FrameRing& ring) {
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) edges.push_back(&ring[i]);
  };
  for (const FramePolygon& polygon : shape) {
    add(polygon.outer());
    for (const FrameRing& hole : polygon.inners()) add(hole);
  }
  return edges;
}

FrameBox BoxOfEdges(const std::vector<const FramePoint*>& edges) {
  FrameBox box{{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
  for (const FramePoint* first : edges) boost::geometry::expand(box, FrameCorner(first->x, first->y));
  return box;
}

double DistanceSquaredToSegment(const FramePoint& p, const FramePoint& a, const FramePoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
  const double t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0;
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

int Side(const FramePoint& a, const FramePoint& b, const FramePoint& c) {
  const double area = TwiceSignedArea(a, b, c);
  return (area > 0) - (area < 0);
}

// Whether the segments a–b and c–d come within `distance` of each other.
bool SegmentsWithin(const FramePoint& a, const FramePoint& b, const FramePoint& c, const FramePoint& d,
                    double distance) {
  if (Side(a, b, c) * Side(a, b, d) <= 0 && Side(c, d, a) * Side(c, d, b) <= 0) return true;  // they meet
  const double limit = distance * distance;
  return DistanceSquaredToSegment(a, c, d) <= limit || DistanceSquaredToSegment(b, c, d) <= limit ||
         DistanceSquaredToSegment(c, a, b) <= limit || DistanceSquaredToSegment(d, a, b) <= limit;
}

}  // namespace

ShapeEdges::ShapeEdges(const FrameMultiPolygon& shape)
    : edges_(EdgesOf(shape)), box_(BoxOfEdges(edges_)), tree_(edges_.size(), EdgeBox{this}) {}

bool ShapeEdges::AnyMeets(const FrameBox& box) const { return tree_.AnyMeets(box); }

bool ShapeEdges::AnyWithin(const FramePoint& a, const FramePoint& b, double distance) const {
  const FrameBox near{{std::min(a.x, b.x) - distance, std::min(a.y, b.y) - distance},
                      {std::max(a.x, b.x) + distance, std::max(a.y, b.y) + distance}};
  bool within = false;
  tree_.ForEachMeetingUntil(near, [&](std::size_t e) {
    within = SegmentsWithin(a, b, *edges_[e], *(edges_[e] + 1), distance);
    return !within;
  });
  return within;
}

bool ShapeEdges::Holds(const FramePoint& p) const {
  std::size_t crossings = 0;
  const double farthest = box_.max_corner().get<0>();
  tree_.ForEachMeeting(FrameBox{{p.x, p.y}, {std::max(farthest, p.x), p.y}}, [&](std::size_t e) {
    const FramePoint &from = *edges_[e], &to = *(edges_[e] + 1);
    if ((from.y > p.y) == (to.y > p.y)) return;
    const bool east =
        std::min(from.x, to.x) > p.x ||
        (std::max(from.x, to.x) > p.x && from.x + (p.y - from.y) / (to.y - from.y) * (to.x - from.x) > p.x);
    if (east) ++crossings;
  });
  return crossings % 2 == 1;
}

}  // namespace brellum::geo
