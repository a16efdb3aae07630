#include "geo/holes_aside.h"

#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/algorithms/within.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "geo/box_tree.h"
#include "geo/shape_edges.h"

namespace brellum::geo {
namespace {

namespace bg = boost::geometry;

// Fewer holes than this are left to Boost: the search trees would cost more than they
// save.
constexpr std::size_t kFewestHolesSetAside = 64;

// A hole of one shape that meets no edge of the other: the polygon it came from, and
// whether the other shape holds it.
struct HoleAside {
  std::size_t polygon;
  FrameRing ring;
  bool inside;
};

std::size_t HoleCount(const FrameMultiPolygon& shape) {
  std::size_t holes = 0;
  for (const FramePolygon& polygon : shape) holes += polygon.inners().size();
  return holes;
}

// Which holes of `shape` meet no edge of `other` and hold no other part of `shape` (an
// island, which filling the hole would cover), and whether `other` holds each.
std::vector<std::pair<bool, bool>> Decided(const FrameMultiPolygon& shape, const FrameMultiPolygon& other) {
  std::vector<FrameBox> partBoxes;
  partBoxes.reserve(shape.size());
  for (const FramePolygon& part : shape) partBoxes.push_back(bg::return_envelope<FrameBox>(part.outer()));
  const BoxTree parts(partBoxes.size(), [&](std::size_t p) { return partBoxes[p]; });
  const ShapeEdges edges(other);
  std::vector<std::pair<bool, bool>> decided;  // (aside, inside) per hole in order
  for (std::size_t p = 0; p < shape.size(); ++p)
    for (const FrameRing& hole : shape[p].inners()) {
      const FrameBox box = bg::return_envelope<FrameBox>(hole);
      bool island = false;
      parts.ForEachMeeting(box, [&](std::size_t part) { island |= part != p; });
      const bool aside = hole.size() >= 4 && !island && !edges.AnyMeets(box);
      decided.emplace_back(aside, aside && edges.Holds(hole.front()));
    }
  return decided;
}

// Moves the holes decided aside out of `shape`.
std::vector<HoleAside> TakeAside(FrameMultiPolygon& shape, const std::vector<std::pair<bool, bool>>& decided) {
  std::vector<HoleAside> aside;
  std::size_t k = 0;
  for (std::size_t p = 0; p < shape.size(); ++p) {
    auto& holes = shape[p].inners();
    std::size_t kept = 0;
    for (std::size_t h = 0; h < holes.size(); ++h, ++k) {
      if (decided[k].first)
        aside.push_back({p, std::move(holes[h]), decided[k].second});
      else if (kept++ != h)
        holes[kept - 1] = std::move(holes[h]);
    }
    holes.resize(kept);
  }
  return aside;
}

void PutBack(FrameMultiPolygon& shape, std::vector<HoleAside>& aside) {
  for (HoleAside& hole : aside) shape[hole.polygon].inners().push_back(std::move(hole.ring));
}

// The part of `shape` whose outer ring holds the hole: the one whose box holds the
// hole's, or among several, the one whose ring holds the middle of the hole's longest
// edge (a hole may touch its outer ring at a corner, never along an edge).
std::optional<std::size_t> PartHolding(const FrameMultiPolygon& shape, const std::vector<FrameBox>& boxes,
                                       const FrameRing& hole) {
  const FrameBox box = bg::return_envelope<FrameBox>(hole);
  std::vector<std::size_t> candidates;
  for (std::size_t p = 0; p < shape.size(); ++p)
    if (bg::covered_by(box, boxes[p])) candidates.push_back(p);
  if (candidates.size() == 1) return candidates.front();
  std::size_t longest = 0;
  const auto length = [&](std::size_t i) { return std::hypot(hole[i + 1].x - hole[i].x, hole[i + 1].y - hole[i].y); };
  for (std::size_t i = 1; i + 1 < hole.size(); ++i)
    if (length(i) > length(longest)) longest = i;
  const FramePoint middle{(hole[longest].x + hole[longest + 1].x) / 2, (hole[longest].y + hole[longest + 1].y) / 2};
  std::optional<std::size_t> holding;
  for (const std::size_t p : candidates) {
    if (!bg::within(middle, shape[p].outer())) continue;
    if (holding) return std::nullopt;
    holding = p;
  }
  return holding;
}

// Puts the holes outside the other shape into the union's parts; false when a hole's
// part cannot be told.
bool KeepOutside(FrameMultiPolygon& result, const std::vector<HoleAside>& aside) {
  std::vector<FrameBox> boxes;
  boxes.reserve(result.size());
  for (const FramePolygon& part : result) boxes.push_back(bg::return_envelope<FrameBox>(part.outer()));
  std::vector<std::pair<std::size_t, const FrameRing*>> placed;
  for (const HoleAside& hole : aside) {
    if (hole.inside) continue;
    const std::optional<std::size_t> part = PartHolding(result, boxes, hole.ring);
    if (!part) return false;
    placed.emplace_back(*part, &hole.ring);
  }
  for (const auto& [part, ring] : placed) result[part].inners().push_back(*ring);
  return true;
}

}  // namespace

FrameMultiPolygon UnionWithHolesAside(FrameMultiPolygon& a, FrameMultiPolygon& b) {
  FrameMultiPolygon result;
  if (HoleCount(a) + HoleCount(b) < kFewestHolesSetAside) {
    bg::union_(a, b, result);
    return result;
  }
  const auto decidedA = Decided(a, b), decidedB = Decided(b, a);
  std::vector<HoleAside> asideA = TakeAside(a, decidedA), asideB = TakeAside(b, decidedB);
  bg::union_(a, b, result);
  const bool kept = KeepOutside(result, asideA) && KeepOutside(result, asideB);
  PutBack(a, asideA);
  PutBack(b, asideB);
  if (!kept) {
    result.clear();
    bg::union_(a, b, result);
  }
  return result;
}

}  // namespace brellum::geo
