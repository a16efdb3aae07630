// Repairs of the few invalid shapes that Boost.Geometry's union leaves where pieces lie
// exactly along each other (a receiver jumping between two fixes, a track that ends
// where it began with flat ends). Each repair changes the shape only where it is not a
// valid polygon, by no more than rounding does there; the merged corridor's guard
// (corridor_guard.h) checks the result like any other.
#pragma once

#include "geo/frame_polygon.h"

namespace brellum::geo {

// The shape with loops smaller than `largestSliver` cut off where a ring comes back to
// a corner, its polygons' twists undone (an edge that crosses the edge after next: the
// corner between becomes their crossing), holes that run along their outer ring
// opened to the outside through that edge, and polygons that overlap joined, largest
// first; failing those, what it covers, made anew on a grid (grid_union.h). What cannot
// be repaired stays invalid.
FrameMultiPolygon Repaired(FrameMultiPolygon shape, double largestSliver);

}  // namespace brellum::geo
