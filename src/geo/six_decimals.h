// A track file holds each latitude and longitude to six decimals of a degree. This is
// that grid: a value in millionths of a degree, rounded exactly as the file's text
// rounds it (the exact value to nearest, ties to even), so that code which must know
// where a point will lie in the file can know it without writing the text.
#pragma once

#include <cstdint>

#include "geo/geo_types.h"

namespace brellum::geo {

// A position on the file's grid, in millionths of a degree.
struct GridPosition {
  std::int64_t lon = 0;
  std::int64_t lat = 0;
  auto operator<=>(const GridPosition&) const = default;
};

// The value in millionths of a degree, as the file writes it.
std::int64_t InMillionths(long double degrees);

GridPosition AtSixDecimals(const tGeoPoint& p);

// The point at a grid position, which the file writes as that position.
tGeoPoint PointAt(const GridPosition& position);

}  // namespace brellum::geo
