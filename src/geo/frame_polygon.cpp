/*
 * Filters a ring in one pass, using the kept points as a stack whose last two entries decide each
 * new point's fate, then trims the end against the start.
 */
#include "geo/frame_polygon.h"

#include <cmath>

namespace brellum::geo {
namespace {

constexpr double kTwinDistance = 1e-6;  // metres

bool Twins(const FramePoint& a, const FramePoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < kTwinDistance; }

}  // namespace

std::vector<FramePoint> WithoutTwins(const std::vector<FramePoint>& ring) {
  std::vector<FramePoint> kept;
  kept.reserve(ring.size());
  for (const FramePoint& p : ring) {
    if (!kept.empty() && Twins(kept.back(), p)) continue;
    // Each pop brings the foot back to the end, so a needle of several corners unwinds one by one.
    if (kept.size() >= 2 && Twins(kept[kept.size() - 2], p)) {
      kept.pop_back();  // the needle's tip; p is the twin of its foot
      continue;
    }
    kept.push_back(p);
  }
  while (kept.size() > 1 && Twins(kept.back(), kept.front())) kept.pop_back();
  return kept;
}

}  // namespace brellum::geo
