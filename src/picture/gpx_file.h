// The corridor and its track as GPX 1.1, for GPS units and the programs that feed them:
// two tracks (trk), the corridor named after the input file and the width ("bike.plt
// corridor 25 m") with each of its rings, outer rings and holes alike, a closed
// segment (trkseg) of its own, and the input track with one segment per recorded
// segment. GPX holds no areas: for the specified outline it holds the outline, for a
// merged corridor its rings. Positions have six decimals, longitudes folded into
// -180…180; a ring or segment across the 180° meridian stays one segment, not cut
// there: a segment is a sequence of positions that GPS units follow on the ground,
// each step the short way round, and a cut would break a closed ring in two. A ring of
// fewer than three points and a track segment of one are left out.
#pragma once

#include <string>

#include "geo/corridor.h"
#include "geo/track.h"

namespace brellum::picture {

std::string CorridorGpxText(const geo::Track& track, const geo::Corridor& corridor);

// Writes the GPX text as the file `name` (UTF-8), in chunks as it is made (the whole
// text is never held), replaced only when complete.
void WriteCorridorGpx(const std::string& name, const geo::Track& track, const geo::Corridor& corridor);

}  // namespace brellum::picture
