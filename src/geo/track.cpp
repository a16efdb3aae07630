/*
 * Cuts a run of points into consecutive spans that view the caller's array, so they last only as
 * long as it does.
 */
#include "geo/track.h"

namespace brellum::geo {

std::vector<std::span<const tGeoPoint>> SegmentsOf(std::span<const tGeoPoint> points) {
  std::vector<std::span<const tGeoPoint>> segments;
  std::size_t first = 0;
  // The turn past the last point closes the final segment; with no points there is no turn.
  for (std::size_t i = 1; i <= points.size(); ++i) {
    if (i == points.size() || StartsSegment(points[i])) {
      segments.push_back(points.subspan(first, i - first));
      first = i;
    }
  }
  return segments;
}

std::vector<std::span<const tGeoPoint>> Track::Segments() const { return SegmentsOf(Points); }

}  // namespace brellum::geo
