// The last check on a merged corridor before it is returned. Boost.Geometry's union
// has lost and filled whole areas of shapes that it should have joined (see
// repeated_parts.h); a corridor that fails any of these checks is refused, never
// written:
// - every point of the track's segments lies inside it, or within 1e-6 degrees of arc
//   of its edge (a flat end runs through its end point; a track file rounds to that),
//   a segment's end point at flat ends within W·sin(Δ/2) more, where the bearings of
//   its end edge at its two points differ by Δ (the end runs between side points
//   placed with each);
// - every corner lies within W + 1 cm of the track by the geodesic on WGS 84 to its
//   nearest edge (W + 2 cm + 1.5 W²(1 + |tan φ|)/R of the track pushed out by W at ends
//   pushed out, whose corners lie W along the end heading from a side point);
// - its area lies between the largest piece's and the sum of the pieces' areas.
// Search trees over the track's edges and the corridor's keep it to N log N. A view
// about each corner, from the ellipsoid's radii of curvature there, clears nearly all
// corners; the few it leaves open are measured in the azimuthal equidistant view about
// the corner, and on the geodesic itself where even that is too coarse.
#pragma once

#include <functional>

#include "geo/corridor_pieces.h"
#include "geo/geo_types.h"
#include "geo/gnomonic_frame.h"
#include "geo/frame_polygon.h"
#include "geo/repeated_parts.h"

namespace brellum::geo {

// The areas (in the frame) of the pieces whose union a merged corridor is.
struct PieceAreas {
  double largest = 0;
  double sum = 0;
};

// Raises MergedCorridorError, naming the first fault found, unless the corridor (in
// `frame`) passes. `cornerOf` gives the geodesic point written for a corner; the
// checks share `threads` threads and raise the fault that one thread would.
void GuardMergedCorridor(const FrameMultiPolygon& corridor, const std::function<tGeoPoint(const FramePoint&)>& cornerOf,
                         const TrackSegments& segments, const GnomonicFrame& frame, const CorridorChoices& choices,
                         const PieceAreas& pieces, unsigned threads);

}  // namespace brellum::geo
