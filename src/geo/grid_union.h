// The union of two shapes on a grid of whole numbers, by Boost.Polygon, whose arithmetic
// on such a grid is exact: the way left where Boost.Geometry's union of pieces that lie
// nearly along each other over their length (the arcs of a receiver at rest, far wider
// than the cloud of its fixes) comes out wrong every way it is asked. It takes any
// shape, one whose rings run twice over the same edges included. The grid is fitted to
// the two shapes' box: its steps are below a micrometre for shapes of up to a kilometre.
// Corners of the shapes stay exactly where they were, with their sources; crossings are
// placed on the grid, and spikes that a corner put back beside one makes are taken out.
#pragma once

#include <optional>

#include "geo/frame_polygon.h"

namespace brellum::geo {

// None where the shapes' box spans more than about 65 km, too far for a grid of steps of
// at most kLargestGridStep. With b empty, a's polygons joined where they overlap and
// its rings' crossings resolved: what it covers, as a valid shape.
std::optional<FrameMultiPolygon> UnionOnGrid(const FrameMultiPolygon& a, const FrameMultiPolygon& b);

// The step of the coarsest grid used (metres): its crossings lie within 0.1 mm of
// their place.
inline constexpr double kLargestGridStep = 1e-4;

}  // namespace brellum::geo
