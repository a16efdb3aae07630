// The corridor and its track as GeoJSON (RFC 7946), for map programs and browsers: a
// FeatureCollection of two features, the corridor (a Polygon, or a MultiPolygon where
// it has several parts, each with its holes as interior rings) and the track (a
// LineString, or a MultiLineString where it has several recorded segments). Positions
// are [longitude, latitude] rounded to six decimals as the .plt file writes them; every
// ring is closed; exterior rings run counterclockwise and holes clockwise. Longitudes
// are written as the corridor holds them: a corridor across the 180° meridian is not
// cut there.
//
// Parts that no geometry can hold (a ring of fewer than three points, a segment of one)
// are left out; a feature with no part left has a null geometry. Properties: "kind",
// "width" (metres), "end_shape", "extended", "merged" and "source_file".
#pragma once

#include <string>

#include "geo/corridor.h"
#include "geo/track.h"

namespace brellum::picture {

std::string CorridorGeoJsonText(const geo::Track& track, const geo::Corridor& corridor);

// Writes the GeoJSON text as the file `name` (UTF-8), replaced only when complete.
void WriteCorridorGeoJson(const std::string& name, const geo::Track& track, const geo::Corridor& corridor);

}  // namespace brellum::picture
