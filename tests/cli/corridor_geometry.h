// Tells whether outline points stray from their track: whether a point lies within a
// distance (metres, in a tangent plane) of some segment of the track, found through a
// grid of cells so that real tracks of thousands of points are checked in moments.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "geo/geo_types.h"

namespace brellum::testing {

class TrackNeighbourhood {
 public:
  // `reach`: the largest distance (metres) that queries need to be exact for.
  TrackNeighbourhood(const geo::tEarthShape& track, double reach) : track_(track) {
    double maxLat = 0;
    for (const geo::tGeoPoint& p : track) maxLat = std::max(maxLat, std::fabs(static_cast<double>(p.Lat)));
    cellLat_ = reach / kMetresPerDegree;
    cellLon_ = cellLat_ / std::cos(std::min(maxLat, 89.0) * kPi / 180);
    for (std::size_t i = 0; i + 1 < track.size(); ++i) AddSegment(i);
  }

  // Whether p lies within `metres` (at most the reach) of some segment of the track.
  bool IsWithin(const geo::tGeoPoint& p, double metres) const {
    const auto [row, col] = Cell(p);
    for (long r = row - 2; r <= row + 2; ++r)
      for (long c = col - 2; c <= col + 2; ++c) {
        const auto found = cells_.find({r, c});
        if (found == cells_.end()) continue;
        for (std::size_t i : found->second)
          if (SquaredSegmentDistance(p, i) <= metres * metres) return true;
      }
    return false;
  }

 private:
  static constexpr double kPi = 3.141592653589793;
  static constexpr double kMetresPerDegree = 6371000 * kPi / 180;

  std::pair<long, long> Cell(const geo::tGeoPoint& p) const {
    return {static_cast<long>(std::floor(static_cast<double>(p.Lat) / cellLat_)),
            static_cast<long>(std::floor(static_cast<double>(p.Lon) / cellLon_))};
  }

  // Files the segment under the cells of points sampled along it at most half a cell
  // apart; a query then looks two cells around its own.
  void AddSegment(std::size_t i) {
    const geo::tGeoPoint &a = track_[i], &b = track_[i + 1];
    const double cells = std::max(std::fabs(static_cast<double>(b.Lat - a.Lat)) / cellLat_,
                                  std::fabs(static_cast<double>(b.Lon - a.Lon)) / cellLon_);
    const int samples = static_cast<int>(std::ceil(2 * cells)) + 1;
    std::pair<long, long> previous{0, 0};
    for (int k = 0; k <= samples; ++k) {
      const long double t = static_cast<long double>(k) / samples;
      const auto cell = Cell({a.Lat + (b.Lat - a.Lat) * t, a.Lon + (b.Lon - a.Lon) * t, 0});
      if (k > 0 && cell == previous) continue;
      cells_[cell].push_back(i);
      previous = cell;
    }
  }

  // In a plane tangent at p: good to well under a percent at the distances checked.
  double SquaredSegmentDistance(const geo::tGeoPoint& p, std::size_t i) const {
    const double scale = std::cos(static_cast<double>(p.Lat) * kPi / 180);
    auto local = [&](const geo::tGeoPoint& q) {
      return std::pair<double, double>{static_cast<double>(q.Lon - p.Lon) * scale * kMetresPerDegree,
                                       static_cast<double>(q.Lat - p.Lat) * kMetresPerDegree};
    };
    const auto [ax, ay] = local(track_[i]);
    const auto [bx, by] = local(track_[i + 1]);
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0;
    const double x = ax + t * dx, y = ay + t * dy;
    return x * x + y * y;
  }

  const geo::tEarthShape& track_;
  double cellLat_, cellLon_;
  std::map<std::pair<long, long>, std::vector<std::size_t>> cells_;
};

}  // namespace brellum::testing
