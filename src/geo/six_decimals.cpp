#include "geo/six_decimals.h"

#include <cmath>

namespace brellum::geo {

std::int64_t InMillionths(long double degrees) {
  const long double scaled = degrees * 1e6L;
  // To nearest, ties to even: the default rounding mode, which the whole program keeps.
  const std::int64_t nearest = std::llrint(scaled);
  // A product that rounded to exactly half way may have come from either side of it:
  // the product's rounding error, exact by fused multiply-add, says which.
  if (std::fabs(scaled - static_cast<long double>(nearest)) == 0.5L) {
    const long double error = std::fmal(degrees, 1e6L, -scaled);
    if (error != 0) return static_cast<std::int64_t>(error > 0 ? std::ceil(scaled) : std::floor(scaled));
  }
  return nearest;
}

GridPosition AtSixDecimals(const tGeoPoint& p) { return {InMillionths(p.Lon), InMillionths(p.Lat)}; }

tGeoPoint PointAt(const GridPosition& position) {
  return {static_cast<long double>(position.lat) / 1e6L, static_cast<long double>(position.lon) / 1e6L, 0};
}

}  // namespace brellum::geo
