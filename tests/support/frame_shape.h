// A shape of the frame from its polygons, its rings turned the way Boost.Geometry's
// shapes run.
#pragma once

#include <boost/geometry/algorithms/correct.hpp>

#include <vector>

#include "geo/frame_polygon.h"

namespace brellum::testing {

inline geo::FrameMultiPolygon Shape(std::vector<geo::FramePolygon> polygons) {
  geo::FrameMultiPolygon shape;
  shape.assign(polygons.begin(), polygons.end());
  boost::geometry::correct(shape);
  return shape;
}

}  // namespace brellum::testing
