#include "geo/union_repairs.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/union.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "geo/grid_union.h"

namespace brellum::geo {
namespace {

namespace bg = boost::geometry;

// Where a–b and c–d cross, with each one's ends strictly on both sides of the other.
std::optional<FramePoint> Crossing(const FramePoint& a, const FramePoint& b, const FramePoint& c, const FramePoint& d) {
  const double abc = TwiceSignedArea(a, b, c), abd = TwiceSignedArea(a, b, d), cda = TwiceSignedArea(c, d, a),
               cdb = TwiceSignedArea(c, d, b);
  if (!((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) || !((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0)))
    return std::nullopt;
  const double t = cda / (cda - cdb);
  return FramePoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// A closed ring whose edge i crosses edge i + 2 turns over the two corners between: they
// become the one crossing.
void Untwist(FrameRing& ring) {
  if (ring.size() < 5) return;
  std::vector<FramePoint> corners(ring.begin(), ring.end() - 1);
  for (std::size_t i = 0; corners.size() >= 4 && i < corners.size(); ++i) {
    const std::size_t n = corners.size(), b = (i + 1) % n, c = (i + 2) % n;
    if (const auto crossing = Crossing(corners[i], corners[b], corners[c], corners[(i + 3) % n])) {
      corners[b] = *crossing;
      corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(c));
    }
  }
  ring.assign(corners.begin(), corners.end());
  ring.push_back(corners.front());
}

// A ring that comes back to a corner it passed pinches off a loop there. A loop smaller
// than `largestSliver` (a needle whose tip is two crossings a few micrometres apart) is
// rounding debris and is cut off; larger loops stay.
void CutPinchedSlivers(FrameRing& ring, double largestSliver) {
  if (ring.size() < 5) return;
  std::vector<FramePoint> kept;
  std::map<std::pair<double, double>, std::size_t> placeOf;  // corner → its index in `kept`
  for (auto corner = ring.begin(); corner + 1 != ring.end(); ++corner) {
    const auto found = placeOf.find({corner->x, corner->y});
    if (found != placeOf.end()) {
      const std::size_t start = found->second;
      FrameRing loop(kept.begin() + static_cast<std::ptrdiff_t>(start), kept.end());
      loop.push_back(loop.front());
      if (std::fabs(bg::area(loop)) < largestSliver) {
        for (std::size_t i = start + 1; i < kept.size(); ++i) placeOf.erase({kept[i].x, kept[i].y});
        kept.resize(start + 1);
        continue;
      }
    }
    placeOf[{corner->x, corner->y}] = kept.size();
    kept.push_back(*corner);
  }
  if (kept.size() < 3) return;
  ring.assign(kept.begin(), kept.end());
  ring.push_back(kept.front());
}

// The polygon's outer ring less its holes, one hole at a time: a hole that runs along the
// outer ring opens to the outside, and holes that touch each other along an edge are no
// valid multipolygon to take away at once.
FrameMultiPolygon WithHolesTakenAway(const FramePolygon& polygon) {
  FrameMultiPolygon rest{FramePolygon{}};
  rest.front().outer() = polygon.outer();
  for (const FrameRing& ring : polygon.inners()) {
    FramePolygon hole;
    hole.outer() = ring;
    bg::correct(hole);
    FrameMultiPolygon less;
    bg::difference(rest, hole, less);
    rest = std::move(less);
  }
  return rest;
}

FrameMultiPolygon JoinedLargestFirst(FrameMultiPolygon shape) {
  std::sort(shape.begin(), shape.end(),
            [](const FramePolygon& p, const FramePolygon& q) { return bg::area(p) > bg::area(q); });
  FrameMultiPolygon joined;
  for (FramePolygon& polygon : shape) {
    if (joined.empty()) {
      joined.push_back(std::move(polygon));
      continue;
    }
    FrameMultiPolygon more;
    bg::union_(joined, FrameMultiPolygon{std::move(polygon)}, more);
    joined = std::move(more);
  }
  return joined;
}

}  // namespace

FrameMultiPolygon Repaired(FrameMultiPolygon shape, double largestSliver) {
  FrameMultiPolygon repaired;
  for (FramePolygon& polygon : shape) {
    if (!bg::is_valid(polygon)) {
      const auto mend = [&](FrameRing& ring) {
        CutPinchedSlivers(ring, largestSliver);
        Untwist(ring);
      };
      mend(polygon.outer());
      for (FrameRing& hole : polygon.inners()) mend(hole);
    }
    if (polygon.inners().empty() || bg::is_valid(polygon)) {
      repaired.push_back(std::move(polygon));
      continue;
    }
    FrameMultiPolygon rest = WithHolesTakenAway(polygon);
    repaired.insert(repaired.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  }
  if (bg::is_valid(repaired)) return repaired;
  FrameMultiPolygon joined = JoinedLargestFirst(std::move(repaired));
  if (bg::is_valid(joined)) return joined;
  std::optional<FrameMultiPolygon> dissolved = UnionOnGrid(joined, {});
  return dissolved ? std::move(*dissolved) : joined;
}

}  // namespace brellum::geo
