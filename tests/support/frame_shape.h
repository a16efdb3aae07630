// Shapes of the frame for tests: from their polygons, their rings turned the way
// Boost.Geometry's shapes run, and the ring of a box.
#pragma once

#include <boost/geometry/algorithms/correct.hpp>

#include <algorithm>
#include <vector>

#include "geo/frame_polygon.h"

namespace brellum::testing {

inline geo::FrameMultiPolygon Shape(std::vector<geo::FramePolygon> polygons) {
  geo::FrameMultiPolygon shape;
  shape.assign(polygons.begin(), polygons.end());
  boost::geometry::correct(shape);
  return shape;
}

// The closed ring round the box x0…x1 × y0…y1, anticlockwise or clockwise.
inline geo::FrameRing BoxRing(double x0, double y0, double x1, double y1, bool clockwise) {
  geo::FrameRing ring{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  if (clockwise) std::reverse(ring.begin(), ring.end());
  return ring;
}

}  // namespace brellum::testing
