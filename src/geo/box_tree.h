// A search tree over numbered things (edges, mostly) by their boxes in the frame, which
// holds only their numbers: each box is made from its thing whenever the tree needs
// it. A box with its number takes 40 bytes and a number 8, and the trees of a merged
// corridor's checks hold millions of edges.
#pragma once

#include <boost/geometry/index/rtree.hpp>
#include <boost/range/irange.hpp>

#include <cstddef>

#include "geo/frame_polygon.h"

namespace brellum::geo {

// `BoxOf` makes the FrameBox of thing i.
template <typename BoxOf>
class BoxTree {
 public:
  BoxTree(std::size_t count, BoxOf boxOf)
      : count_(count), tree_(boost::irange<std::size_t>(0, count), Parameters(), Getter{boxOf}) {}

  // Calls visit(i) for each thing whose box meets `box`.
  template <typename Visit>
  void ForEachMeeting(const FrameBox& box, Visit visit) const {
    for (auto it = tree_.qbegin(boost::geometry::index::intersects(box)); it != tree_.qend(); ++it) visit(*it);
  }

  // Calls visit(i) for up to `most` things, nearest box to p first, until it returns false.
  template <typename Visit>
  void ForEachNearest(const FrameCorner& p, std::size_t most, Visit visit) const {
    const auto k = static_cast<unsigned>(std::min<std::size_t>(most, count_));
    for (auto it = tree_.qbegin(boost::geometry::index::nearest(p, k)); it != tree_.qend(); ++it)
      if (!visit(*it)) return;
  }

 private:
  using Parameters = boost::geometry::index::rstar<16>;
  struct Getter {
    using result_type = FrameBox;
    BoxOf boxOf;
    FrameBox operator()(std::size_t i) const { return boxOf(i); }
  };

  std::size_t count_;
  boost::geometry::index::rtree<std::size_t, Parameters, Getter> tree_;
};

}  // namespace brellum::geo
