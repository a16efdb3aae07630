// Counts the crossings between edges of rings once their points are rounded to the six
// decimals of a track file, by exact integer arithmetic on those millionths of a degree
// in the plane of longitude and latitude, as a GIS tool reads a file. Only proper
// crossings count: edges that touch or overlap do not. Rounding is done through the
// file's own text, so that the count shares no code with the corridor's snapping.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "geo/geo_types.h"
#include "trackfile/fixed_text.h"

namespace brellum::testing {

struct GridPoint {
  std::int64_t lon, lat;
  bool operator==(const GridPoint&) const = default;
};

inline std::int64_t Millionths(long double degrees) {
  std::string text;
  trackfile::AppendFixed(text, degrees, 6, 0);
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  const std::int64_t value = std::stoll(digits);
  return negative ? -value : value;
}

inline GridPoint OnFileGrid(const geo::tGeoPoint& p) { return {Millionths(p.Lon), Millionths(p.Lat)}; }

inline std::size_t GridCrossings(const std::vector<std::vector<geo::tGeoPoint>>& rings) {
  struct Edge {
    GridPoint a, b;
  };
  std::vector<Edge> edges;
  for (const auto& ring : rings)
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const GridPoint a = OnFileGrid(ring[i]), b = OnFileGrid(ring[(i + 1) % ring.size()]);
      if (!(a == b)) edges.push_back({a, b});
    }
  std::sort(edges.begin(), edges.end(),
            [](const Edge& e, const Edge& f) { return std::min(e.a.lon, e.b.lon) < std::min(f.a.lon, f.b.lon); });
  const auto side = [](const GridPoint& a, const GridPoint& b, const GridPoint& c) {
    const long double v = static_cast<long double>(b.lon - a.lon) * (c.lat - a.lat) -
                          static_cast<long double>(b.lat - a.lat) * (c.lon - a.lon);
    return (v > 0) - (v < 0);
  };
  std::size_t crossings = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::int64_t east = std::max(edges[i].a.lon, edges[i].b.lon);
    for (std::size_t j = i + 1; j < edges.size() && std::min(edges[j].a.lon, edges[j].b.lon) <= east; ++j) {
      const Edge &e = edges[i], &f = edges[j];
      if (side(e.a, e.b, f.a) * side(e.a, e.b, f.b) < 0 && side(f.a, f.b, e.a) * side(f.a, f.b, e.b) < 0) ++crossings;
    }
  }
  return crossings;
}

}  // namespace brellum::testing
