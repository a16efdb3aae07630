#include "geo/grid_snapping.h"

#include <boost/geometry.hpp>
#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "geo/box_tree.h"
#include "geo/corridor_pieces.h"
#include "geo/frame_polygon.h"
#include "geo/six_decimals.h"
#include "geo/work_at_once.h"

namespace brellum::geo {
namespace {

using Wide = boost::multiprecision::int128_t;

// A ring's corner on the grid, with the number of the ring's point written for it, or
// kNoSource for a corner that snapping added, written at the cell's centre.
struct GridCorner {
  GridPosition at;
  std::size_t source;
};
using GridRing = std::vector<GridCorner>;

struct Edge {
  GridPosition from, to;
};

// Which way c lies from the line a→b: 1 to the left, -1 to the right, 0 on it. Exact in
// 64 bits: a ring's longitudes run on from its first, which lies within ±180°, and no
// ring goes round a pole, so two positions of a corridor lie less than 720° apart, and
// their differences, doubled, stay below 2^31 millionths.
int Turn(const GridPosition& a, const GridPosition& b, const GridPosition& c) {
  const std::int64_t twiceArea = (b.lon - a.lon) * (c.lat - a.lat) - (b.lat - a.lat) * (c.lon - a.lon);
  return (twiceArea > 0) - (twiceArea < 0);
}

// Whether each edge has its ends strictly on both sides of the other.
bool CrossProperly(const Edge& s, const Edge& t) {
  return Turn(s.from, s.to, t.from) * Turn(s.from, s.to, t.to) < 0 &&
         Turn(t.from, t.to, s.from) * Turn(t.from, t.to, s.to) < 0;
}

// numerator / denominator (above 0) to the nearest whole number, halves upward.
std::int64_t NearestWhole(const Wide& numerator, const Wide& denominator) {
  const Wide twice = 2 * numerator + denominator, divisor = 2 * denominator;
  Wide quotient = twice / divisor;
  if (twice % divisor != 0 && twice < 0) --quotient;
  return static_cast<std::int64_t>(quotient);
}

// The cell of the grid in which two edges that cross properly cross.
GridPosition CrossingCell(const Edge& s, const Edge& t) {
  const Wide dx = s.to.lon - s.from.lon, dy = s.to.lat - s.from.lat;
  const Wide ex = t.to.lon - t.from.lon, ey = t.to.lat - t.from.lat;
  Wide denominator = dx * ey - dy * ex;
  Wide along = Wide(t.from.lon - s.from.lon) * ey - Wide(t.from.lat - s.from.lat) * ex;
  if (denominator < 0) {
    denominator = -denominator;
    along = -along;
  }
  return {s.from.lon + NearestWhole(dx * along, denominator), s.from.lat + NearestWhole(dy * along, denominator)};
}

FrameCorner CornerOf(const GridPosition& p) { return {static_cast<double>(p.lon), static_cast<double>(p.lat)}; }

FrameBox BoxOf(const Edge& e, double reach) {
  return {{static_cast<double>(std::min(e.from.lon, e.to.lon)) - reach,
           static_cast<double>(std::min(e.from.lat, e.to.lat)) - reach},
          {static_cast<double>(std::max(e.from.lon, e.to.lon)) + reach,
           static_cast<double>(std::max(e.from.lat, e.to.lat)) + reach}};
}

// The rings' edges of some length, each held by its ring and its first corner there,
// 8 bytes where its two positions would take 32.
class RingEdges {
 public:
  explicit RingEdges(const std::vector<GridRing>& rings) : rings_(rings) {
    for (std::size_t r = 0; r < rings.size(); ++r)
      for (std::size_t i = 0; i < rings[r].size(); ++i)
        if (rings[r][i].at != rings[r][(i + 1) % rings[r].size()].at)
          starts_.push_back({static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(i)});
  }

  std::size_t size() const { return starts_.size(); }
  Edge operator[](std::size_t e) const {
    const GridRing& ring = rings_[starts_[e].first];
    const std::size_t i = starts_[e].second;
    return {ring[i].at, ring[(i + 1) % ring.size()].at};
  }

 private:
  const std::vector<GridRing>& rings_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> starts_;
};

// Blocks of edges or corners shared between the threads.
constexpr std::size_t kBlock = 4096;

// Joins the blocks' lists in block order.
template <typename T>
std::vector<T> Joined(std::vector<std::vector<T>> blocks) {
  std::size_t size = 0;
  for (const std::vector<T>& block : blocks) size += block.size();
  std::vector<T> all;
  all.reserve(size);
  for (std::vector<T>& block : blocks) all.insert(all.end(), block.begin(), block.end());
  return all;
}

// The cells where edges cross properly, found through a search tree of the edges' boxes,
// in the order one thread finds them.
std::vector<GridPosition> CrossingCells(const RingEdges& edges, unsigned threads) {
  const BoxTree tree(edges.size(), [&](std::size_t i) { return BoxOf(edges[i], 0); });
  std::vector<std::vector<GridPosition>> found(BlockCount(edges.size(), kBlock));
  WorkInBlocks(edges.size(), kBlock, threads, [&](std::size_t block, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i)
      tree.ForEachMeeting(BoxOf(edges[i], 0), [&](std::size_t j) {
        if (j > i && CrossProperly(edges[i], edges[j])) found[block].push_back(CrossingCell(edges[i], edges[j]));
      });
  });
  return Joined(std::move(found));
}

// Whether the edge meets the closed cell about c: in doubled units the cell's corners are
// whole numbers, and the edge's line passes the cell unless all four lie on one side. The
// caller has found the cell among those that meet the edge's box.
bool PassesThrough(const Edge& e, const GridPosition& c) {
  const GridPosition a{2 * e.from.lon, 2 * e.from.lat}, b{2 * e.to.lon, 2 * e.to.lat};
  bool left = false, right = false;
  for (const std::int64_t dx : {-1, 1})
    for (const std::int64_t dy : {-1, 1}) {
      const int side = Turn(a, b, {2 * c.lon + dx, 2 * c.lat + dy});
      left |= side >= 0;
      right |= side <= 0;
    }
  return left && right;
}

class HotCells {
 public:
  explicit HotCells(std::vector<GridPosition> cells)
      : cells_(Distinct(std::move(cells))), tree_(cells_.size(), CellBox{&cells_}) {}
  HotCells(const HotCells&) = delete;  // the tree looks at this object's cells
  HotCells& operator=(const HotCells&) = delete;

  // The hot cells that the edge passes through between its ends' own, in order along it.
  std::vector<GridPosition> Between(const Edge& e) const {
    std::vector<std::pair<std::int64_t, GridPosition>> passed;
    tree_.ForEachMeeting(BoxOf(e, 0.5), [&](std::size_t i) {
      const GridPosition& c = cells_[i];
      if (c == e.from || c == e.to || !PassesThrough(e, c)) return;
      const std::int64_t along =
          (c.lon - e.from.lon) * (e.to.lon - e.from.lon) + (c.lat - e.from.lat) * (e.to.lat - e.from.lat);
      passed.emplace_back(along, c);
    });
    std::sort(passed.begin(), passed.end());
    std::vector<GridPosition> cells;
    cells.reserve(passed.size());
    for (const auto& [along, cell] : passed) cells.push_back(cell);
    return cells;
  }

 private:
  struct CellBox {
    const std::vector<GridPosition>* cells;
    FrameBox operator()(std::size_t i) const { return {CornerOf((*cells)[i]), CornerOf((*cells)[i])}; }
  };

  static std::vector<GridPosition> Distinct(std::vector<GridPosition> cells) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    cells.shrink_to_fit();
    return cells;
  }

  std::vector<GridPosition> cells_;
  BoxTree<CellBox> tree_;
};

// The ring without corners repeated in a row and without spikes (a corner, another, and
// the first again), taken round its end, until none is left.
GridRing WithoutSpikes(const GridRing& ring) {
  GridRing out;
  out.reserve(ring.size());
  for (const GridCorner& corner : ring) {
    if (!out.empty() && out.back().at == corner.at) continue;
    if (out.size() >= 2 && out[out.size() - 2].at == corner.at) {
      out.pop_back();
      continue;
    }
    out.push_back(corner);
  }
  for (bool changed = true; changed && out.size() >= 2;) {
    if (out.front().at == out.back().at) {
      out.pop_back();
    } else if (out.size() >= 3 && out[out.size() - 2].at == out.front().at) {
      out.pop_back();
    } else if (out.size() >= 3 && out[1].at == out.back().at) {
      out.erase(out.begin());
    } else {
      changed = false;
    }
  }
  return out;
}

GridRing Snapped(const GridRing& ring, const HotCells& hot, unsigned threads) {
  std::vector<GridRing> blocks(BlockCount(ring.size(), kBlock));
  WorkInBlocks(ring.size(), kBlock, threads, [&](std::size_t block, std::size_t first, std::size_t end) {
    GridRing& out = blocks[block];
    out.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
      out.push_back(ring[i]);
      for (const GridPosition& cell : hot.Between({ring[i].at, ring[(i + 1) % ring.size()].at}))
        out.push_back({cell, kNoSource});
    }
  });
  return WithoutSpikes(Joined(std::move(blocks)));
}

GridRing OnGrid(const GeoRing& ring) {
  GridRing out;
  out.reserve(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) out.push_back({AtSixDecimals(ring[i]), i});
  return out;
}

// The points written for the corners of `ring`, made from `original`.
GeoRing Points(const GridRing& ring, const GeoRing& original) {
  GeoRing out;
  out.reserve(ring.size());
  for (const GridCorner& corner : ring)
    out.push_back(corner.source == kNoSource ? PointAt(corner.at) : original[corner.source]);
  return out;
}

std::string Where(const GridPosition& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f, %.6f", static_cast<double>(p.lat) / 1e6, static_cast<double>(p.lon) / 1e6);
  return text;
}

}  // namespace

void SnapToSixDecimals(std::vector<CorridorPart>& parts, unsigned threads) {
  std::vector<GridRing> rings;
  for (const CorridorPart& part : parts) {
    rings.push_back(WithoutSpikes(OnGrid(part.Outer)));
    for (const GeoRing& hole : part.Holes) rings.push_back(WithoutSpikes(OnGrid(hole)));
  }
  if (std::vector<GridPosition> hot = CrossingCells(RingEdges(rings), threads); !hot.empty()) {
    for (const GridRing& ring : rings)
      for (const GridCorner& corner : ring) hot.push_back(corner.at);
    const HotCells cells(std::move(hot));
    for (GridRing& ring : rings) ring = Snapped(ring, cells, threads);
    if (const std::vector<GridPosition> left = CrossingCells(RingEdges(rings), threads); !left.empty())
      throw MergedCorridorError(
          "The merged corridor came out wrong: its edges cross where a track file rounds them, near " +
          Where(left.front()));
  }

  auto ring = rings.begin();
  for (CorridorPart& part : parts) {
    part.Outer = Points(*ring++, part.Outer);
    std::vector<GeoRing> holes;
    for (std::size_t h = 0; h < part.Holes.size(); ++h, ++ring)
      if (ring->size() >= 3) holes.push_back(Points(*ring, part.Holes[h]));
    part.Holes = std::move(holes);
  }
}

}  // namespace brellum::geo
