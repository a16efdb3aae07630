// The corridor and its track as GeoJSON (RFC 7946), for map programs and browsers: a
// FeatureCollection whose features each carry a "layer" property, so that a program
// that takes one geometry type a layer (a Shapefile) can pick them apart:
//   "corridor"  the area the corridor covers: a Polygon, or a MultiPolygon where it has
//               several parts, each with its holes as interior rings;
//   "outline"   for a job that built the specified outline, which crosses itself
//               wherever the track turns more sharply than the width allows and so is
//               no valid polygon, the outline itself as a closed LineString (a
//               MultiLineString for several rings); the area it covers is then the
//               merged corridor of the same choices, given apart;
//   "track"     the track: a LineString, or a MultiLineString for several recorded
//               segments.
// Positions are [longitude, latitude] rounded to six decimals as the .plt file writes
// them; every ring is closed; exterior rings run counterclockwise and holes clockwise;
// polygons and lines that cross the 180° meridian are cut there (map_positions.h).
//
// Parts that no geometry can hold (a ring of fewer than three points, a segment of one)
// are left out; a feature with no part left has a null geometry. The corridor and the
// outline also carry "width" (metres), "end_shape", "extended" and "merged" (the job's
// choices), and every feature "source_file".
#pragma once

#include <string>

#include "geo/corridor.h"
#include "geo/track.h"

namespace brellum::picture {

// `corridor` is the job's. For the specified outline, `coveredArea` is the merged
// corridor of the same choices, the corridor feature; where it is null that feature
// is left out. A merged corridor is its own area.
std::string CorridorGeoJsonText(const geo::Track& track, const geo::Corridor& corridor,
                                const geo::Corridor* coveredArea = nullptr);

// Writes the GeoJSON text as the file `name` (UTF-8), in chunks as it is made (the whole
// text is never held), replaced only when complete.
void WriteCorridorGeoJson(const std::string& name, const geo::Track& track, const geo::Corridor& corridor,
                          const geo::Corridor* coveredArea = nullptr);

}  // namespace brellum::picture
