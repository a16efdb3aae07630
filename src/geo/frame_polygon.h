// Polygons of frame points (gnomonic_frame.h) for Boost.Geometry: the merged
// corridor's pieces, their union and its rings.
#pragma once

#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/register/point.hpp>

#include <algorithm>
#include <vector>

#include "geo/gnomonic_frame.h"

BOOST_GEOMETRY_REGISTER_POINT_2D(brellum::geo::FramePoint, double, boost::geometry::cs::cartesian, x, y)

namespace brellum::geo {

// Anticlockwise outer rings, clockwise holes, closed (the first point repeated last).
using FramePolygon = boost::geometry::model::polygon<FramePoint, false, true>;
using FrameRing = FramePolygon::ring_type;
using FrameMultiPolygon = boost::geometry::model::multi_polygon<FramePolygon>;

// A plain point of the frame, without a source, and a box of them, for spatial indexes.
using FrameCorner = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using FrameBox = boost::geometry::model::box<FrameCorner>;

}  // namespace brellum::geo

namespace brellum::geo {

// Twice the signed area of the triangle a, b, c: positive when it turns left.
inline double TwiceSignedArea(const FramePoint& a, const FramePoint& b, const FramePoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
inline double TwiceSignedArea(const FrameCorner& a, const FrameCorner& b, const FrameCorner& c) {
  return (b.get<0>() - a.get<0>()) * (c.get<1>() - a.get<1>()) - (b.get<1>() - a.get<1>()) * (c.get<0>() - a.get<0>());
}

// The box of the segment a–b.
inline FrameBox SegmentBox(const FrameCorner& a, const FrameCorner& b) {
  return {{std::min(a.get<0>(), b.get<0>()), std::min(a.get<1>(), b.get<1>())},
          {std::max(a.get<0>(), b.get<0>()), std::max(a.get<1>(), b.get<1>())}};
}
inline FrameBox SegmentBox(const FramePoint& a, const FramePoint& b) {
  return SegmentBox(FrameCorner(a.x, a.y), FrameCorner(b.x, b.y));
}

// The ring (not closed) without rounding twins, corners closer than a micrometre: the
// two side points at a bend that turns by a few ulps, or the two feet of a needle, an
// edge that goes out and comes back along itself to within rounding. Left in, they make
// edges that double back along their neighbours.
std::vector<FramePoint> WithoutTwins(const std::vector<FramePoint>& ring);

}  // namespace brellum::geo
