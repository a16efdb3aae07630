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

}  // namespace brellum::geo::box_tree_detail
