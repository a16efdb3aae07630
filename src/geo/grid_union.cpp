#include "geo/grid_union.h"

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/remove_spikes.hpp>
#include <boost/polygon/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace brellum::geo {
namespace {

namespace bg = boost::geometry;
namespace bp = boost::polygon;
using namespace boost::polygon::operators;

using GridPoint = bp::point_data<int>;
using GridSet = bp::polygon_set_data<int>;

constexpr double kAreaSlack = 1e-6;

// Grid positions stay within ±2^29, where Boost.Polygon's products fit its wide types.
constexpr int kHalfSpanInSteps = 1 << 29;

// The grid about the centre of a box, and the shapes' corners at their places on it.
class Grid {
 public:
  Grid(const FrameBox& box, double step)
      : centreX_((box.min_corner().get<0>() + box.max_corner().get<0>()) / 2),
        centreY_((box.min_corner().get<1>() + box.max_corner().get<1>()) / 2),
        step_(step) {}

  GridPoint On(const FramePoint& p) {
    const GridPoint g(static_cast<int>(std::lround((p.x - centreX_) / step_)),
                      static_cast<int>(std::lround((p.y - centreY_) / step_)));
    corners_.try_emplace(Key(g), p);
    return g;
  }

  // The shape's corner that lies at g, or the crossing there.
  FramePoint Back(const GridPoint& g) const {
    if (const auto corner = corners_.find(Key(g)); corner != corners_.end()) return corner->second;
    return {centreX_ + g.x() * step_, centreY_ + g.y() * step_};
  }

  void Add(GridSet& set, const FrameMultiPolygon& shape) {
    for (const FramePolygon& polygon : shape) {
      set.insert(Ring(polygon.outer()));
      for (const FrameRing& hole : polygon.inners()) set.insert(Ring(hole), true);
    }
  }

  // A ring of Boost.Polygon's, the range of its points from begin to end, closed as
  // Boost.Geometry's rings are (Boost.Polygon's may be closed already).
  template <typename Begin, typename End>
  FrameRing RingOf(Begin begin, End end) const {
    std::vector<GridPoint> points(begin, end);
    if (points.size() > 1 && points.front() == points.back()) points.pop_back();
    FrameRing out;
    for (const GridPoint& g : points) out.push_back(Back(g));
    if (!out.empty()) out.push_back(out.front());
    return out;
  }

 private:
  static std::uint64_t Key(const GridPoint& g) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(g.x())) << 32 | static_cast<std::uint32_t>(g.y());
  }

  bp::polygon_data<int> Ring(const FrameRing& ring) {
    std::vector<GridPoint> points;
    points.reserve(ring.size());
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) points.push_back(On(ring[i]));
    bp::polygon_data<int> out;
    out.set(points.begin(), points.end());
    return out;
  }

  double centreX_, centreY_, step_;
  std::unordered_map<std::uint64_t, FramePoint> corners_;  // the first corner placed at each position
};

// The box of every ring of both shapes (an invalid shape's holes may lie outside its
// outer ring); an inverted one for none.
FrameBox BoxOf(const FrameMultiPolygon& a, const FrameMultiPolygon& b) {
  double west = HUGE_VAL, south = HUGE_VAL, east = -HUGE_VAL, north = -HUGE_VAL;
  const auto take = [&](const FrameRing& ring) {
    for (const FramePoint& p : ring) {
      west = std::min(west, p.x);
      east = std::max(east, p.x);
      south = std::min(south, p.y);
      north = std::max(north, p.y);
    }
  };
  for (const FrameMultiPolygon* shape : {&a, &b})
    for (const FramePolygon& polygon : *shape) {
      take(polygon.outer());
      for (const FrameRing& hole : polygon.inners()) take(hole);
    }
  return {{west, south}, {east, north}};
}

}  // namespace

std::optional<FrameMultiPolygon> UnionOnGrid(const FrameMultiPolygon& a, const FrameMultiPolygon& b) {
  const FrameBox box = BoxOf(a, b);
  const double extent = std::max(box.max_corner().get<0>() - box.min_corner().get<0>(),
                                 box.max_corner().get<1>() - box.min_corner().get<1>());
  if (!(extent >= 0)) return FrameMultiPolygon{};  // both empty
  // A power of two, so that a step's multiples are exact.
  const double step = std::exp2(std::ceil(std::log2(std::max(extent, 1e-3) / (2.0 * kHalfSpanInSteps))));
  if (!(step <= kLargestGridStep)) return std::nullopt;

  Grid grid(box, step);
  GridSet coveredByA, coveredByB;
  grid.Add(coveredByA, a);
  grid.Add(coveredByB, b);
  const GridSet covered = coveredByA + coveredByB;
  // The areas of what each covers, overlaps of its own polygons counted once; crossings
  // placed on the grid move the union's edges by up to a step.
  const double areaA = bp::area(coveredByA), areaB = bp::area(coveredByB), area = bp::area(covered);
  const double slack = kAreaSlack * (areaA + areaB);
  if (area < std::max(areaA, areaB) - slack || area > areaA + areaB + slack) return std::nullopt;
  std::vector<bp::polygon_with_holes_data<int>> polygons;
  covered.get(polygons);

  FrameMultiPolygon joined;
  for (const bp::polygon_with_holes_data<int>& polygon : polygons) {
    FramePolygon out;
    out.outer() = grid.RingOf(polygon.begin(), polygon.end());
    for (auto hole = polygon.begin_holes(); hole != polygon.end_holes(); ++hole)
      out.inners().push_back(grid.RingOf(hole->begin(), hole->end()));
    joined.push_back(std::move(out));
  }
  bg::correct(joined);
  // A corner put back beside a crossing on the grid may turn an edge back along the last.
  bg::remove_spikes(joined);
  return joined;
}

}  // namespace brellum::geo
