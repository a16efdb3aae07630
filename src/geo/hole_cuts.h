// One ring for a corridor part with holes: each hole is joined to the ring around it by a
// cut of zero width, walked there and back, so that even-odd and nonzero fills fill
// the ring alike. Cuts run between existing corners and cross no edge.
//
// The method is the one of ear-clipping triangulators: holes are taken from the one
// reaching farthest east; a ray east from that easternmost corner meets the nearest
// edge of the ring built so far, and the cut goes to the corner of that edge, or to
// the corner within the triangle so formed that lies nearest the ray in angle.
// Search trees keep each cut to a logarithmic search, however many holes there are.
#pragma once

#include "geo/corridor.h"

namespace brellum::geo {

// The part's outer ring (anticlockwise) with its holes (clockwise) joined to it, the
// cuts found on the file's grid of six decimals; the first point is not repeated at the
// end, and the longitudes continue along the ring from the first, within −180…180.
GeoRing JoinedRing(const CorridorPart& part);

}  // namespace brellum::geo
