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
  // The ring of edge e and its first corner there.
  std::pair<std::size_t, std::size_t> Start(std::size_t e) const { return starts_[e]; }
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

// Edge e passes through the hot cell about `cell`, between its ends' own.
struct Pass {
  std::size_t edge;
  std::int64_t along;  // how far along the edge, in its own units
  GridPosition cell;
  auto operator<=>(const Pass&) const = default;
};

// Whether edge e passes through the cell about c, which its box holds, other than its ends' own.
bool PassesBetween(const Edge& e, const GridPosition& c) {
  return c != e.from && c != e.to && PassesThrough(e, c);
}

Pass PassOf(std::size_t edge, const Edge& e, const GridPosition& c) {
  return {edge, (c.lon - e.from.lon) * (e.to.lon - e.from.lon) + (c.lat - e.from.lat) * (e.to.lat - e.from.lat), c};
}

bool InBox(const GridPosition& c, const Edge& e) {
  return c.lon >= std::min(e.from.lon, e.to.lon) && c.lon <= std::max(e.from.lon, e.to.lon) &&
         c.lat >= std::min(e.from.lat, e.to.lat) && c.lat <= std::max(e.from.lat, e.to.lat);
}

struct EdgeBoxOf {
  const RingEdges* edges;
  FrameBox operator()(std::size_t i) const { return BoxOf((*edges)[i], 0); }
};
using EdgeTree = BoxTree<EdgeBoxOf>;

// What one search of the edges' boxes finds, in the order one thread finds it: the cells
// where edges cross properly, and where an edge passes through the cell of another's
// corner. Every corner's cell is hot once any crossing is found, and a corner lies in
// the box of each edge whose line may pass through its cell (cells and boxes have whole
// numbers for sides), so the edges that meet an edge's box show all of those.
struct Meetings {
  std::vector<GridPosition> crossings;
  std::vector<Pass> passes;
};

Meetings MeetingsOf(const RingEdges& edges, const EdgeTree& tree, unsigned threads) {
  const std::size_t blocks = BlockCount(edges.size(), kBlock);
  std::vector<std::vector<GridPosition>> crossings(blocks);
  std::vector<std::vector<Pass>> passes(blocks);
  WorkInBlocks(edges.size(), kBlock, threads, [&](std::size_t block, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const Edge e = edges[i];
      tree.ForEachMeeting(BoxOf(e, 0), [&](std::size_t j) {
        if (j == i) return;
        const Edge other = edges[j];
        if (j > i && CrossProperly(e, other)) crossings[block].push_back(CrossingCell(e, other));
        for (const GridPosition& corner : {other.from, other.to})
          if (InBox(corner, e) && PassesBetween(e, corner)) passes[block].push_back(PassOf(i, e, corner));
      });
    }
  });
  return {Joined(std::move(crossings)), Joined(std::move(passes))};
}

// The passes through hot cells that are no edge's corner: the crossings, and the corners
// of rings that have no edge of any length.
void AddPassesThrough(const std::vector<GridPosition>& cells, const RingEdges& edges, const EdgeTree& tree,
                      std::vector<Pass>& passes) {
  for (const GridPosition& cell : cells)
    tree.ForEachMeeting({CornerOf(cell), CornerOf(cell)}, [&](std::size_t i) {
      const Edge e = edges[i];
      if (PassesBetween(e, cell)) passes.push_back(PassOf(i, e, cell));
    });
}

std::vector<GridPosition> CornersWithoutEdges(const std::vector<GridRing>& rings) {
  std::vector<GridPosition> corners;
  for (const GridRing& ring : rings)
    if (!ring.empty() &&
        std::all_of(ring.begin(), ring.end(), [&](const GridCorner& c) { return c.at == ring.front().at; }))
      corners.push_back(ring.front().at);
  return corners;
}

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

// The rings with each edge led through the hot cells it passes, in order along it
// (`passes`, sorted and without repeats), and then without spikes.
std::vector<GridRing> Snapped(const std::vector<GridRing>& rings, const RingEdges& edges,
                              const std::vector<Pass>& passes) {
  std::vector<GridRing> snapped(rings.size());
  auto pass = passes.begin();
  std::size_t edge = 0;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    GridRing out;
    out.reserve(rings[r].size());
    for (std::size_t i = 0; i < rings[r].size(); ++i) {
      out.push_back(rings[r][i]);
      if (edge == edges.size() || edges.Start(edge) != std::pair{r, i}) continue;  // an edge of no length
      for (; pass != passes.end() && pass->edge == edge; ++pass) out.push_back({pass->cell, kNoSource});
      ++edge;
    }
    snapped[r] = WithoutSpikes(out);
  }
  return snapped;
}

// Which edges of the snapped rings are not edges of the rings before: an edge between two
// corners that followed each other before is the same edge.
std::vector<std::size_t> NewEdges(const RingEdges& edges, const std::vector<GridRing>& snapped,
                                  const std::vector<GridRing>& before) {
  std::vector<std::size_t> fresh;
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const auto [r, i] = edges.Start(e);
    const GridCorner &from = snapped[r][i], &to = snapped[r][(i + 1) % snapped[r].size()];
    const GridRing& old = before[r];
    const auto at = std::lower_bound(old.begin(), old.end(), from.source,
                                     [](const GridCorner& c, std::size_t source) { return c.source < source; });
    const bool kept = from.source != kNoSource && to.source != kNoSource && at != old.end() &&
                      at->source == from.source && (at + 1 == old.end() ? old.front() : *(at + 1)).source == to.source;
    if (!kept) fresh.push_back(e);
  }
  return fresh;
}

// The cells where edges cross properly after snapping, each pair with a new edge in it:
// two edges that were there before crossed before only where snapping led one of them
// through their crossing's cell, which made it new.
std::vector<GridPosition> CrossingsLeft(const RingEdges& edges, const std::vector<std::size_t>& fresh,
                                        unsigned threads) {
  const BoxTree tree(fresh.size(), [&](std::size_t k) { return BoxOf(edges[fresh[k]], 0); });
  std::vector<bool> isFresh(edges.size(), false);
  for (std::size_t e : fresh) isFresh[e] = true;
  std::vector<std::vector<GridPosition>> found(BlockCount(edges.size(), kBlock));
  WorkInBlocks(edges.size(), kBlock, threads, [&](std::size_t block, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i)
      tree.ForEachMeeting(BoxOf(edges[i], 0), [&](std::size_t k) {
        const std::size_t j = fresh[k];
        if (j == i || (isFresh[i] && j < i)) return;  // each pair of new edges once
        if (CrossProperly(edges[i], edges[j])) found[block].push_back(CrossingCell(edges[i], edges[j]));
      });
  });
  return Joined(std::move(found));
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
  const RingEdges edges(rings);
  const EdgeTree tree(edges.size(), EdgeBoxOf{&edges});
  if (Meetings found = MeetingsOf(edges, tree, threads); !found.crossings.empty()) {
    std::vector<Pass> passes = std::move(found.passes);
    std::vector<GridPosition> hot = std::move(found.crossings);
    const std::vector<GridPosition> lone = CornersWithoutEdges(rings);
    hot.insert(hot.end(), lone.begin(), lone.end());
    std::sort(hot.begin(), hot.end());
    hot.erase(std::unique(hot.begin(), hot.end()), hot.end());
    AddPassesThrough(hot, edges, tree, passes);
    std::sort(passes.begin(), passes.end());
    passes.erase(std::unique(passes.begin(), passes.end()), passes.end());

    std::vector<GridRing> snapped = Snapped(rings, edges, passes);
    const RingEdges snappedEdges(snapped);
    if (const std::vector<GridPosition> left =
            CrossingsLeft(snappedEdges, NewEdges(snappedEdges, snapped, rings), threads);
        !left.empty())
      throw MergedCorridorError(
          "The merged corridor came out wrong: its edges cross where a track file rounds them, near " +
          Where(left.front()));
    rings = std::move(snapped);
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
