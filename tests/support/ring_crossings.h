// Counts the crossings between edges of rings of points given in degrees, each edge
// taken as the great-circle arc between its ends on a unit sphere, so that the count
// depends on no map projection and no code of Brellum's. Edges that share an end point
// (neighbours, and the two sides of a cut) do not count; nor do edges that only touch.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "geo/geo_types.h"

namespace brellum::testing {

using Ring = std::vector<geo::tGeoPoint>;

// The rings of an outline: a point of Code 1 starts a new ring.
inline std::vector<Ring> RingsOf(const geo::tEarthShape& outline) {
  std::vector<Ring> rings;
  for (std::size_t i = 0; i < geo::OutlineLength(outline); ++i) {
    if (rings.empty() || outline[i].Code == 1) rings.emplace_back();
    rings.back().push_back(outline[i]);
  }
  return rings;
}

class RingCrossings {
 public:
  explicit RingCrossings(const std::vector<Ring>& rings) {
    for (const Ring& ring : rings)
      for (std::size_t i = 0; i < ring.size(); ++i) edges_.push_back({&ring[i], &ring[(i + 1) % ring.size()]});
  }

  // Crossing pairs, found by a sweep along the axis in which the edges spread most.
  std::size_t Count() const {
    struct Swept {
      Vector a, b;
      const Edge* edge;
      long double low, high;
    };
    std::vector<Swept> swept;
    std::array<long double, 3> lo{2, 2, 2}, hi{-2, -2, -2};
    for (const Edge& e : edges_) {
      const Vector a = Unit(*e.from), b = Unit(*e.to);
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min({lo[k], a[k], b[k]});
        hi[k] = std::max({hi[k], a[k], b[k]});
      }
      swept.push_back({a, b, &e, 0, 0});
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    for (Swept& s : swept) {
      s.low = std::min(s.a[axis], s.b[axis]);
      s.high = std::max(s.a[axis], s.b[axis]);
    }
    std::sort(swept.begin(), swept.end(), [](const Swept& x, const Swept& y) { return x.low < y.low; });
    std::size_t crossings = 0;
    for (std::size_t i = 0; i < swept.size(); ++i)
      for (std::size_t j = i + 1; j < swept.size() && swept[j].low <= swept[i].high; ++j)
        if (!ShareAnEnd(*swept[i].edge, *swept[j].edge) && Cross(swept[i].a, swept[i].b, swept[j].a, swept[j].b))
          ++crossings;
    return crossings;
  }

 private:
  using Vector = std::array<long double, 3>;
  struct Edge {
    const geo::tGeoPoint* from;
    const geo::tGeoPoint* to;
  };

  static Vector Unit(const geo::tGeoPoint& p) {
    const long double rad = 3.141592653589793238462643383279502884L / 180;
    const long double phi = p.Lat * rad, lambda = p.Lon * rad;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
  }
  static long double Det(const Vector& p, const Vector& q, const Vector& r) {
    return p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) + p[2] * (q[0] * r[1] - q[1] * r[0]);
  }
  static bool Same(const geo::tGeoPoint& p, const geo::tGeoPoint& q) { return p.Lat == q.Lat && p.Lon == q.Lon; }
  static bool ShareAnEnd(const Edge& e, const Edge& f) {
    return Same(*e.from, *f.from) || Same(*e.from, *f.to) || Same(*e.to, *f.from) || Same(*e.to, *f.to);
  }
  // Each arc's ends lie strictly on both sides of the other's great circle.
  static bool Cross(const Vector& a, const Vector& b, const Vector& c, const Vector& d) {
    const long double o1 = Det(a, b, c), o2 = Det(a, b, d), o3 = Det(c, d, a), o4 = Det(c, d, b);
    const long double near = a[0] * c[0] + a[1] * c[1] + a[2] * c[2];
    return near > 0 && ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
  }

  std::vector<Edge> edges_;
};

}  // namespace brellum::testing
