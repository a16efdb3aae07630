// The shapes of the last few stretches joined, each with its edges in a search tree, to
// prove exactly that an edge's pieces fall wholly inside one of them where the covered
// cells (covered_cells.h) cannot: a receiver at rest within a small part of the width,
// whose union's edge lies everywhere within a few cells of its pieces. The proof needs
// both ends of the edge inside the shape and no edge of the shape within the pieces'
// reach of it, so that the stadium about the edge, which holds its pieces, lies inside.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <utility>

#include "geo/frame_polygon.h"
#include "geo/shape_edges.h"

namespace brellum::geo {

class RecentCovers {
 public:
  // A valid shape with its edges in a search tree: made on any thread, then added. It
  // also knows the disc about its box's centre that no edge enters, if the centre lies
  // inside: a receiver at rest makes shapes nearly round, where the disc settles most
  // edges at once and the search tree would look at most of the shape's edges for each.
  class Cover {
   public:
    explicit Cover(FrameMultiPolygon shape);
    const FrameMultiPolygon& Shape() const { return shape_; }
    const ShapeEdges& Edges() const { return edges_; }

    // Whether the disc holds every point within `reach` of the segment a–b.
    bool DiscHolds(const FramePoint& a, const FramePoint& b, double reach) const;

   private:
    FrameMultiPolygon shape_;
    ShapeEdges edges_;  // declared after the shape: it looks at the shape's rings
    FramePoint centre_;
    double clearance_ = 0;  // the disc's radius; 0 where the centre lies outside
  };

  explicit RecentCovers(std::size_t kept) : kept_(kept) {}

  // Keeps the cover in place of the oldest once `kept` are held.
  void Add(std::unique_ptr<const Cover> cover);

  // Holds edges against `cover` too, in place of the one before, until it is replaced
  // (by nothing, to stop): the union of all the stretches of a rest so far.
  void SetLasting(std::unique_ptr<const Cover> cover) { lasting_ = std::move(cover); }
  const Cover* Lasting() const { return lasting_.get(); }

  // Whether one of the shapes holds every point within reachOf() of the segment a–b.
  // reachOf is asked only where a shape's box holds the segment.
  template <typename ReachOf>
  bool Hold(const FramePoint& a, const FramePoint& b, ReachOf reachOf) const {
    double reach = -1;
    const auto holds = [&](const Cover& cover) {
      const ShapeEdges& edges = cover.Edges();
      if (!Boxes(edges.Box(), a, b, 0)) return false;
      if (reach < 0) reach = reachOf();
      return cover.DiscHolds(a, b, reach) ||
             (Boxes(edges.Box(), a, b, reach) && !edges.AnyWithin(a, b, reach) && edges.Holds(a));
    };
    if (lasting_ && holds(*lasting_)) return true;
    return std::any_of(covers_.rbegin(), covers_.rend(), [&](const auto& cover) { return holds(*cover); });
  }

 private:
  // Whether `box` holds the segment a–b widened by `reach` on every side.
  static bool Boxes(const FrameBox& box, const FramePoint& a, const FramePoint& b, double reach);

  std::size_t kept_;
  std::deque<std::unique_ptr<const Cover>> covers_;  // oldest first
  std::unique_ptr<const Cover> lasting_;
};

}  // namespace brellum::geo
