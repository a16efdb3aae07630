// The corridor and its track as GPX 1.1, for GPS units and the programs that feed them:
// two tracks (trk), the corridor named after the input file and the width ("bike.plt
// corridor 25 m") with each of its rings, outer rings and holes alike, a closed
// segment (trkseg) of its own, and the input track with one segment per recorded
// segment. Positions have six decimals, longitudes folded into -180…180; a ring across
// the 180° meridian is not cut there. A ring of fewer than three points and a track
// segment of one are left out.
#pragma once

#include <string>

#include "geo/corridor.h"
#include "geo/track.h"

namespace brellum::picture {

std::string CorridorGpxText(const geo::Track& track, const geo::Corridor& corridor);

// Writes the GPX text as the file `name` (UTF-8), replaced only when complete.
void WriteCorridorGpx(const std::string& name, const geo::Track& track, const geo::Corridor& corridor);

}  // namespace brellum::picture
