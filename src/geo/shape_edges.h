// The edges of every ring of a shape in a search tree by their boxes: which edges come
// near a box or a segment, and whether a point lies inside the shape, each in about the
// logarithm of the edges' number, where Boost walks them all.
#pragma once

#include <cstddef>
#include <vector>

#include "geo/box_tree.h"
#include "geo/frame_polygon.h"

namespace brellum::geo {

class ShapeEdges {
 public:
  // The shape must outlive this and keep its rings where they are.
  explicit ShapeEdges(const FrameMultiPolygon& shape);
  ShapeEdges(const ShapeEdges&) = delete;  // the tree looks at this object's edges
  ShapeEdges& operator=(const ShapeEdges&) = delete;

  bool AnyMeets(const FrameBox& box) const;

  // Whether some edge comes within `distance` of the segment from a to b.
  bool AnyWithin(const FramePoint& a, const FramePoint& b, double distance) const;

  // Whether p lies inside the shape: whether a ray east from p crosses an odd number of
  // edges. Exact where no edge's box holds p: an edge across the ray's line meets the
  // ray then only if its box lies wholly east of p. Elsewhere the crossing is placed,
  // which rounding may misjudge for a point within rounding of an edge.
  bool Holds(const FramePoint& p) const;

  // The distance from p to the nearest edge (infinite for a shape without edges).
  double DistanceTo(const FramePoint& p) const;

  const FrameBox& Box() const { return box_; }

 private:
  struct EdgeBox {
    const ShapeEdges* shape;
    FrameBox operator()(std::size_t e) const {
      const FramePoint* first = shape->edges_[e];
      return SegmentBox(first[0], first[1]);
    }
  };

  std::vector<const FramePoint*> edges_;  // each edge by its first corner; the next corner of its ring ends it
  FrameBox box_;
  BoxTree<EdgeBox> tree_;
};

}  // namespace brellum::geo
