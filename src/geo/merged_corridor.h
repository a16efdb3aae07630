// The merged corridor: the area within the corridor of each recorded segment of a
// track, as rings that cross neither themselves nor each other, where the outline
// builder's single ring crosses itself wherever the track comes back near itself.
//
// It is the union of the pieces that the builder's outline is made of (see
// corridor_pieces.h), found by Boost.Geometry in a gnomonic frame about the track
// (see gnomonic_frame.h), or on a grid where each of its ways to a union comes out
// wrong (see grid_union.h). Corners that are not crossings are the builder's direct
// geodesic solutions, unchanged but for a whole turn of longitude where a ring passes
// the 180th meridian (each ring keeps its longitudes continuous). A crossing is the
// crossing of the two great-circle arcs: within 0.06 mm of the crossing of the
// geodesics for edges of 1 km, 6 mm for edges of 10 km. At a bend so slight that the
// two bands' corners would lie within a millimetre, the bands meet in the next one's.
// Slivers of less than a square centimetre, the rounding debris of nearly parallel
// edges, are left out.
#pragma once

#include "geo/corridor.h"
#include "geo/corridor_pieces.h"
#include "geo/track.h"
#include "geo/work_progress.h"

namespace brellum::geo {

// W must be above 0 (MergedCorridorError otherwise). Consecutive repeats of a point
// are skipped; a segment with a single distinct point has no direction for a band or a
// cap and adds nothing. Fewer than two distinct points in every segment raise
// TrackShapeError. A union that comes out wrong raises MergedCorridorError, never a
// corridor (see corridor_guard.h). `progress` hears, on the calling thread, the track points whose
// pieces are in the union (WorkStep::Building), then every union of the stretches' shapes
// (WorkStep::Merging). The work runs on `threads` threads (0: one a core); the corridor
// is the same on any number of them.
Corridor BuildMergedCorridor(const Track& track, const CorridorChoices& choices, const WorkProgress& progress = {},
                             unsigned threads = 0);

}  // namespace brellum::geo
