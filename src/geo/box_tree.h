// A search tree over numbered things (edges, mostly) by their boxes in the frame,
// packed once and never changed: the things sorted along a Hilbert curve through
// their boxes' centres, sixteen to a leaf, and each level's boxes above. It holds the
// things' numbers and the boxes of its nodes only, about 6 bytes a thing; a thing's own
// box is made from the thing whenever a search reaches it. Boost's R-tree gives every
// node the room of the largest, about 43 bytes a thing, and the checks of a merged
// corridor search millions of edges.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <boost/geometry/algorithms/comparable_distance.hpp>
#include <boost/geometry/algorithms/expand.hpp>
#include <boost/geometry/algorithms/intersects.hpp>

#include "geo/frame_polygon.h"

namespace brellum::geo {

namespace box_tree_detail {

// The place of cell (x, y) of a 65,536 × 65,536 grid along a Hilbert curve through it.
std::uint32_t HilbertPlace(std::uint32_t x, std::uint32_t y);

}  // namespace box_tree_detail

// `BoxOf` makes the FrameBox of thing i.
template <typename BoxOf>
class BoxTree {
 public:
  BoxTree(std::size_t count, BoxOf boxOf) : boxOf_(boxOf) { Pack(count); }

  // Calls visit(i) for each thing whose box meets `box`.
  template <typename Visit>
  void ForEachMeeting(const FrameBox& box, Visit visit) const {
    ForEachMeetingUntil(box, [&](std::size_t i) {
      visit(i);
      return true;
    });
  }

  // Whether any thing's box meets `box`.
  bool AnyMeets(const FrameBox& box) const {
    bool met = false;
    ForEachMeetingUntil(box, [&](std::size_t) { return !(met = true); });
    return met;
  }

  // Calls visit(i, d²) for up to `most` things, nearest box to p first (d its distance
  // from p), until it returns false.
  template <typename Visit>
  void ForEachNearest(const FrameCorner& p, std::size_t most, Visit visit) const {
    ForEachNearest(p, most, visit, [&](std::size_t i) { return boost::geometry::comparable_distance(p, boxOf_(i)); });
  }

  // The same, nearest first by distanceSquared(i), the square of thing i's own distance
  // from p, which is no less than its box's.
  template <typename Visit, typename DistanceSquared>
  void ForEachNearest(const FrameCorner& p, std::size_t most, Visit visit, DistanceSquared distanceSquared) const {
    if (levels_.empty() || most == 0) return;
    struct Entry {
      double distance;
      std::size_t level, index;  // level 0: the index-th thing in order
      bool operator>(const Entry& other) const { return distance > other.distance; }
    };
    // The checks search once for each of millions of points: the queue's room is kept
    // for the thread's next search (taken, so that a search within `visit` has its own).
    thread_local std::vector<Entry> room;
    std::vector<Entry> heap = std::move(room);
    heap.clear();
    const auto push = [&](const Entry& entry) {
      heap.push_back(entry);
      std::push_heap(heap.begin(), heap.end(), std::greater<>());
    };
    const std::size_t top = levels_.size() - 1;
    push({boost::geometry::comparable_distance(p, NodeBox(top, 0)), top, 0});
    std::size_t visited = 0;
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      const Entry entry = heap.back();
      heap.pop_back();
      if (entry.level == 0) {
        if (!visit(static_cast<std::size_t>(things_[entry.index]), entry.distance) || ++visited == most) break;
        continue;
      }
      const std::size_t first = entry.index * kFanout, end = std::min(first + kFanout, Width(entry.level - 1));
      for (std::size_t child = first; child < end; ++child) {
        push({entry.level > 1 ? boost::geometry::comparable_distance(p, NodeBox(entry.level - 1, child))
                              : distanceSquared(static_cast<std::size_t>(things_[child])),
              entry.level - 1, child});
      }
    }
    room = std::move(heap);
  }

  // Calls visit(i) for each thing whose box meets `box` until it returns false.
  template <typename Visit>
  void ForEachMeetingUntil(const FrameBox& box, Visit visit) const {
    if (levels_.empty()) return;
    // Each level down adds at most a node's children, less the node taken: the stack
    // never outgrows kFanout for each of the (at most kMostLevels) levels.
    std::array<std::pair<std::uint32_t, std::uint32_t>, kFanout * kMostLevels> stack;  // (level, node)
    std::size_t size = 0;
    stack[size++] = {static_cast<std::uint32_t>(levels_.size() - 1), 0};
    while (size > 0) {
      const auto [level, node] = stack[--size];
      if (!boost::geometry::intersects(NodeBox(level, node), box)) continue;
      const std::size_t first = std::size_t{node} * kFanout, end = std::min(first + kFanout, Width(level - 1));
      for (std::size_t child = first; child < end; ++child) {
        if (level > 1) {
          stack[size++] = {level - 1, static_cast<std::uint32_t>(child)};
        } else if (boost::geometry::intersects(boxOf_(things_[child]), box) &&
                   !visit(static_cast<std::size_t>(things_[child]))) {
          return;
        }
      }
    }
  }

 private:
  static constexpr std::size_t kFanout = 16;
  // Things are numbered in 32 bits: 16^8 leaves hold them all, under eight levels of nodes.
  static constexpr std::size_t kMostLevels = 9;

  // levels_[0] is empty (the things themselves); levels_[k] holds the boxes of level k.
  std::size_t Width(std::size_t level) const { return level == 0 ? things_.size() : levels_[level].size(); }
  const FrameBox& NodeBox(std::size_t level, std::size_t node) const { return levels_[level][node]; }

  void Pack(std::size_t count) {
    if (count == 0) return;
    SortAlongCurve(count);
    levels_.emplace_back();
    for (std::size_t below = count; levels_.size() == 1 || below > 1; below = levels_.back().size()) {
      const std::size_t level = levels_.size();
      std::vector<FrameBox> boxes((below + kFanout - 1) / kFanout);
      for (std::size_t child = 0; child < below; ++child) {
        const FrameBox box = level == 1 ? boxOf_(things_[child]) : levels_[level - 1][child];
        FrameBox& parent = boxes[child / kFanout];
        if (child % kFanout == 0)
          parent = box;
        else
          boost::geometry::expand(parent, box);
      }
      levels_.push_back(std::move(boxes));
    }
  }

  // Orders the things by the place of their boxes' centres along a Hilbert curve over
  // the box of them all, so that each leaf holds things near one another.
  void SortAlongCurve(std::size_t count) {
    FrameBox all = boxOf_(0);
    for (std::size_t i = 1; i < count; ++i) boost::geometry::expand(all, boxOf_(i));
    const double x0 = all.min_corner().get<0>(), y0 = all.min_corner().get<1>();
    const double width = all.max_corner().get<0>() - x0, height = all.max_corner().get<1>() - y0;
    const auto cell = [](double offset, double extent) {
      return extent > 0 ? static_cast<std::uint32_t>(std::clamp(offset / extent * 65535, 0.0, 65535.0)) : 0u;
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places(count);  // (place, thing)
    for (std::size_t i = 0; i < count; ++i) {
      const FrameBox box = boxOf_(i);
      const double cx = (box.min_corner().get<0>() + box.max_corner().get<0>()) / 2 - x0;
      const double cy = (box.min_corner().get<1>() + box.max_corner().get<1>()) / 2 - y0;
      places[i] = {box_tree_detail::HilbertPlace(cell(cx, width), cell(cy, height)), static_cast<std::uint32_t>(i)};
    }
    std::sort(places.begin(), places.end());
    things_.resize(count);
    for (std::size_t i = 0; i < count; ++i) things_[i] = places[i].second;
  }

  BoxOf boxOf_;
  std::vector<std::uint32_t> things_;          // in the order of the curve
  std::vector<std::vector<FrameBox>> levels_;  // see Width
};

}  // namespace brellum::geo
