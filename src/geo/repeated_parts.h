// The parts of a merged corridor's pieces that the track draws more than once. Where
// a track goes over the same recorded points again (laps of a circuit, a route out
// and back, a receiver that jumps between two fixes while it stands still), its pieces
// repeat exactly: the band of an edge has the same corners whichever way the edge is
// walked, so has the wedge at a bend walked back, and the cap at an end walked back.
//
// Boost.Geometry's union cannot join two shapes that hold the same edges once each has
// been cut at crossings of its own: it loses or fills whole areas (eight loops of a
// rose traced twice lost 40 % of their corridor; seven laps of an oval filled its
// inside). A repeated part adds no area, so each is drawn only where the track draws
// it first, and no two pieces share an edge running the same way.
#pragma once

#include <cstddef>
#include <vector>

#include "geo/corridor_pieces.h"
#include "geo/geo_types.h"

namespace brellum::geo {

// A recorded segment as the merged corridor takes it: without consecutive repeats of a
// point, and its number among the track's segments.
struct RecordedSegment {
  std::vector<const tGeoPoint*> points;
  std::size_t index;
};
using TrackSegments = std::vector<RecordedSegment>;

// For each segment, the parts that an earlier edge of the track has drawn, comparing
// points by their exact coordinates. N log N in the number of edges.
std::vector<DrawnBefore> RepeatedParts(const TrackSegments& segments);

}  // namespace brellum::geo
