#include "geo/box_tree.h"

namespace brellum::geo::box_tree_detail {

std::uint32_t HilbertPlace(std::uint32_t x, std::uint32_t y) {
  std::uint32_t place = 0;
  for (std::uint32_t half = 1u << 15; half > 0; half /= 2) {
    const std::uint32_t rx = (x & half) > 0 ? 1 : 0, ry = (y & half) > 0 ? 1 : 0;
    place += half * half * ((3 * rx) ^ ry);
    if (ry == 0) {  // turn the quadrant so that the curve runs on through it
      if (rx == 1) {
        x = half - 1 - (x & (half - 1));
        y = half - 1 - (y & (half - 1));
      }
      std::swap(x, y);
    }
  }
  return place;
}

FrameBox Joined(const FrameBox& a, const FrameBox& b) {
  return {{std::min(a.min_corner().get<0>(), b.min_corner().get<0>()),
           std::min(a.min_corner().get<1>(), b.min_corner().get<1>())},
          {std::max(a.max_corner().get<0>(), b.max_corner().get<0>()),
           std::max(a.max_corner().get<1>(), b.max_corner().get<1>())}};
}

double DistanceSquared(const FrameCorner& p, const FrameBox& box) {
  const double dx = std::max({box.min_corner().get<0>() - p.get<0>(), 0.0, p.get<0>() - box.max_corner().get<0>()});
  const double dy = std::max({box.min_corner().get<1>() - p.get<1>(), 0.0, p.get<1>() - box.max_corner().get<1>()});
  return dx * dx + dy * dy;
}

}  // namespace brellum::geo::box_tree_detail
