// The union of two shapes with the holes that it cannot change set aside. A hole of one
// shape that comes near no edge of the other lies wholly inside the other, which fills
// it, or wholly outside, where the union keeps it as it is. Boost's union decides that
// for each such ring by walking every edge of the other shape, which on a long winding
// track (thousands of holes in shapes of a million corners) takes seconds. Here a
// search tree of the other shape's edges decides it: an edge count along a ray, exact
// because the hole's box meets no edge's box. The holes kept are put back into the part
// of the union that holds them.
#pragma once

#include "geo/frame_polygon.h"

namespace brellum::geo {

// The union of a and b as Boost's union_ makes it; a and b come back with the same
// rings, their holes in another order.
FrameMultiPolygon UnionWithHolesAside(FrameMultiPolygon& a, FrameMultiPolygon& b);

}  // namespace brellum::geo
