#include "geo/hole_cuts.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "errors/errors.h"
#include "geo/box_tree.h"
#include "geo/frame_polygon.h"
#include "geo/six_decimals.h"

namespace brellum::geo {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

bool InTriangle(const FramePoint& a, const FramePoint& b, const FramePoint& c, const FramePoint& p) {
  const double d1 = TwiceSignedArea(a, b, p), d2 = TwiceSignedArea(b, c, p), d3 = TwiceSignedArea(c, a, p);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// The rings as one set of linked corners, joined hole by hole.
class RingJoiner {
 public:
  // The outer ring first, then the holes; rings are not closed. Every ring's edges go
  // into the packed tree at once, and a hole's are passed over until it is joined; only
  // the cuts' are added one by one. Each corner starts one edge, so the edges found in
  // a box lead to the corners in it as well.
  explicit RingJoiner(std::vector<std::vector<FramePoint>> rings) : packedEdges_(AddRings(rings), EdgeBox{this}) {}
  RingJoiner(const RingJoiner&) = delete;  // the tree looks at this object's corners
  RingJoiner& operator=(const RingJoiner&) = delete;

  std::vector<FramePoint> Join() {
    for (std::size_t hole : holes_) {
      const std::size_t bridge = FindBridge(hole);
      joined_[ringOf_[hole]] = true;
      Split(bridge, hole);
    }
    std::vector<FramePoint> ring;
    ring.reserve(nodes_.size());
    std::size_t n = start_;
    do {
      ring.push_back(nodes_[n]);
      n = next_[n];
    } while (n != start_);
    return ring;
  }

 private:
  // Links each ring's corners in a cycle and numbers its edges, letting go of each ring
  // once copied; returns the number of edges.
  std::size_t AddRings(std::vector<std::vector<FramePoint>>& rings) {
    // Each cut copies two corners and adds two edges.
    std::size_t corners = 2 * (rings.size() - 1);
    for (const std::vector<FramePoint>& ring : rings) corners += ring.size();
    for (auto* numbers : {&next_, &prev_, &ringOf_, &edgeStart_}) numbers->reserve(corners);
    nodes_.reserve(corners);
    for (std::size_t r = 0; r < rings.size(); ++r) {
      const std::size_t first = AddRing(rings[r], r);
      if (r > 0) holes_.push_back(Easternmost(first));
      std::vector<FramePoint>().swap(rings[r]);
    }
    joined_.assign(rings.size(), false);
    joined_[0] = true;
    std::sort(holes_.begin(), holes_.end(), [&](std::size_t a, std::size_t b) { return nodes_[a].x > nodes_[b].x; });
    edgeOf_.reserve(corners);
    edgeOf_.resize(nodes_.size(), 0);
    for (std::size_t n = 0; n < nodes_.size(); ++n) NewEdge(n);
    return edgeStart_.size();
  }

  // Links the corners of ring r in a cycle; returns the first.
  std::size_t AddRing(const std::vector<FramePoint>& ring, std::size_t r) {
    const std::size_t first = nodes_.size(), count = ring.size();
    for (std::size_t i = 0; i < count; ++i) {
      nodes_.push_back(ring[i]);
      next_.push_back(first + (i + 1) % count);
      prev_.push_back(first + (i + count - 1) % count);
      ringOf_.push_back(r);
    }
    return first;
  }

  std::size_t Easternmost(std::size_t first) const {
    std::size_t best = first;
    for (std::size_t n = next_[first]; n != first; n = next_[n])
      if (nodes_[n].x > nodes_[best].x) best = n;
    return best;
  }

  // Numbers the edge that leaves corner `from`.
  std::size_t NewEdge(std::size_t from) {
    edgeStart_.push_back(from);
    edgeOf_[from] = edgeStart_.size() - 1;
    return edgeStart_.size() - 1;
  }

  FrameBox BoxOfEdge(std::size_t edge) const {
    const FramePoint &a = nodes_[edgeStart_[edge]], &b = nodes_[next_[edgeStart_[edge]]];
    return SegmentBox(a, b);
  }
  // A cut's edges, few beside the rings', go into a tree of their own.
  void AddEdge(std::size_t from) {
    const std::size_t edge = NewEdge(from);
    cutEdges_.insert({BoxOfEdge(edge), edge});
  }

  template <typename Visit>
  void ForEachEdgeMeeting(const FrameBox& box, Visit visit) const {
    packedEdges_.ForEachMeeting(box, visit);
    for (auto it = cutEdges_.qbegin(bgi::intersects(box)); it != cutEdges_.qend(); ++it) visit(it->second);
  }
  template <typename Visit>
  void ForEachCornerIn(const FrameBox& box, Visit visit) const {
    ForEachEdgeMeeting(box, [&](std::size_t edge) {
      const std::size_t n = edgeStart_[edge];
      if (bg::covered_by(FrameCorner(nodes_[n].x, nodes_[n].y), box)) visit(n);
    });
  }

  bool Joined(std::size_t n) const { return joined_[ringOf_[n]]; }

  // Whether the direction from corner a towards p lies within the polygon at a.
  bool LocallyInside(std::size_t a, const FramePoint& p) const {
    const FramePoint &before = nodes_[prev_[a]], &at = nodes_[a], &after = nodes_[next_[a]];
    if (TwiceSignedArea(before, at, after) >= 0)
      return TwiceSignedArea(at, after, p) >= 0 && TwiceSignedArea(at, p, before) >= 0;
    return TwiceSignedArea(at, after, p) >= 0 || TwiceSignedArea(at, p, before) >= 0;
  }

  // The corner of the joined rings that the hole's easternmost corner h is cut to.
  std::size_t FindBridge(std::size_t h) {
    const FramePoint& m = nodes_[h];
    const double far = std::numeric_limits<double>::max();
    double hitX = far;
    std::size_t bridge = h;
    bool onTheCorner = false;
    ForEachEdgeMeeting(FrameBox(FrameCorner(m.x, m.y), FrameCorner(far, m.y)), [&](std::size_t edge) {
      const std::size_t from = edgeStart_[edge];
      if (onTheCorner || !Joined(from)) return;
      const FramePoint &a = nodes_[from], &b = nodes_[next_[from]];
      // Only edges that run north face the hole across the polygon's inside.
      if (!(a.y <= m.y && m.y <= b.y && a.y != b.y)) return;
      const double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x < m.x || x >= hitX) return;
      hitX = x;
      bridge = a.x > b.x ? from : next_[from];
      onTheCorner = x == m.x;
    });
    if (onTheCorner) return bridge;
    if (bridge == h) throw errors::Error("A hole of the merged corridor has no ring around it");
    // Corners inside the triangle of m, the hit and the chosen corner would be cut
    // off; the one nearest the ray in angle is visible from m.
    const FramePoint hit{hitX, m.y, kNoSource};
    const FramePoint candidate = nodes_[bridge];
    const std::size_t firstFound = bridge;
    double leastTan = std::numeric_limits<double>::infinity();
    ForEachCornerIn(
        FrameBox(FrameCorner(m.x, std::min(m.y, candidate.y)),
                 FrameCorner(std::max(hitX, candidate.x), std::max(m.y, candidate.y))),
        [&](std::size_t n) {
          const FramePoint& p = nodes_[n];
          if (n == firstFound || !Joined(n) || p.x <= m.x || !InTriangle(m, hit, candidate, p) || !LocallyInside(n, m))
            return;
          const double tan = std::fabs(m.y - p.y) / (p.x - m.x);
          if (tan < leastTan || (tan == leastTan && p.x < nodes_[bridge].x)) {
            bridge = n;
            leastTan = tan;
          }
        });
    // Of corners at the same place, the cut leaves from the one whose inside faces m.
    const FramePoint& b = nodes_[bridge];
    std::size_t facing = bridge;
    bool found = false;
    ForEachCornerIn(FrameBox(FrameCorner(b.x, b.y), FrameCorner(b.x, b.y)), [&](std::size_t n) {
      if (!found && Joined(n) && LocallyInside(n, m)) {
        facing = n;
        found = true;
      }
    });
    return facing;
  }

  std::size_t Copy(std::size_t n) {
    nodes_.push_back(nodes_[n]);
    next_.push_back(next_[n]);
    prev_.push_back(prev_[n]);
    ringOf_.push_back(ringOf_[n]);
    edgeOf_.push_back(0);
    return nodes_.size() - 1;
  }

  // Cuts from corner a of the joined rings to corner b of a hole and back:
  // … a, b, (the hole from b round to b), b', a', (what followed a) …
  void Split(std::size_t a, std::size_t b) {
    const std::size_t a2 = Copy(a), b2 = Copy(b);
    const std::size_t an = next_[a], bp = prev_[b];
    next_[a] = b;
    prev_[b] = a;
    next_[a2] = an;
    prev_[an] = a2;
    next_[b2] = a2;
    prev_[a2] = b2;
    next_[bp] = b2;
    prev_[b2] = bp;
    // The edge that left a now leaves a2; the two sides of the cut are new edges.
    edgeStart_[edgeOf_[a]] = a2;
    edgeOf_[a2] = edgeOf_[a];
    AddEdge(a);
    AddEdge(b2);
  }

  // Holding edges by number, the tree looks at the members above it.
  struct EdgeBox {
    const RingJoiner* joiner;
    FrameBox operator()(std::size_t edge) const { return joiner->BoxOfEdge(edge); }
  };

  std::vector<FramePoint> nodes_;
  std::vector<std::size_t> next_, prev_;
  std::size_t start_ = 0;
  std::vector<std::size_t> holes_;  // each hole's easternmost corner, farthest east first
  std::vector<std::size_t> edgeStart_, edgeOf_;
  std::vector<std::size_t> ringOf_;  // the ring each corner came from
  std::vector<bool> joined_;         // per ring: the outer ring, and holes once joined
  BoxTree<EdgeBox> packedEdges_;
  bgi::rtree<std::pair<FrameBox, std::size_t>, bgi::rstar<16>> cutEdges_;
};

}  // namespace

GeoRing JoinedRing(const CorridorPart& part) {
  if (part.Holes.empty()) return part.Outer;
  // Cuts are found on the grid of six decimals that the file and every export hold, where
  // the rings cross nowhere (grid_snapping.h). About the outer ring's first corner, the
  // products of the turn tests stay exact in doubles.
  const GridPosition origin = AtSixDecimals(part.Outer.front());
  // Each corner remembers its place in `corners`, through the joining and back.
  std::vector<const tGeoPoint*> corners;
  std::size_t count = part.Outer.size();
  for (const GeoRing& hole : part.Holes) count += hole.size();
  corners.reserve(count);
  std::vector<std::vector<FramePoint>> rings;
  rings.reserve(1 + part.Holes.size());
  const auto project = [&](const GeoRing& ring) {
    std::vector<FramePoint>& projected = rings.emplace_back();
    projected.reserve(ring.size());
    for (const tGeoPoint& p : ring) {
      const GridPosition at = AtSixDecimals(p);
      projected.push_back(
          {static_cast<double>(at.lon - origin.lon), static_cast<double>(at.lat - origin.lat), corners.size()});
      corners.push_back(&p);
    }
  };
  project(part.Outer);
  for (const GeoRing& hole : part.Holes) project(hole);
  std::vector<FramePoint> cut = RingJoiner(std::move(rings)).Join();  // the joiner's trees gone before the copies
  cut = WithoutTwins(cut);
  GeoRing joined;
  joined.reserve(cut.size());
  for (const FramePoint& p : cut) joined.push_back(*corners[p.source]);
  ContinueLongitudes(joined, 0);
  return joined;
}

}  // namespace brellum::geo
