// Polygons in a plane frame for Boost.Geometry: the merged corridor's pieces, their
// union and its rings. A point remembers which geodesic point it was projected from
// (`source`), so that the union's corners that are not crossings are written back as
// the exact points they came from; points that Boost makes (crossings) have none.
#pragma once

#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/register/point.hpp>

#include <cstddef>
#include <limits>

namespace brellum {

inline constexpr std::size_t kNoSource = std::numeric_limits<std::size_t>::max();

// Metres east and north of a frame's centre (near it; see GnomonicFrame).
struct PlanePoint {
  double x = 0;
  double y = 0;
  std::size_t source = kNoSource;
};

}  // namespace brellum

BOOST_GEOMETRY_REGISTER_POINT_2D(brellum::PlanePoint, double, boost::geometry::cs::cartesian, x, y)

namespace brellum {

// Anticlockwise outer rings, clockwise holes, closed (the first point repeated last).
using PlanePolygon = boost::geometry::model::polygon<PlanePoint, false, true>;
using PlaneRing = PlanePolygon::ring_type;
using PlaneMultiPolygon = boost::geometry::model::multi_polygon<PlanePolygon>;

}  // namespace brellum
