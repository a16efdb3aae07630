// The corridor and its track as GeoJSON (RFC 7946), for map programs and browsers: a
// FeatureCollection of two features, the corridor (a Polygon, or a MultiPolygon where
// the outline has several rings) and the track (a LineString, or a MultiLineString
// where it has several recorded segments). A point whose Code is not 0 starts a ring or
// a segment. Positions are [longitude, latitude] rounded to six decimals as the .plt
// file writes them; every ring is closed; exterior rings run counterclockwise and a ring
// inside an odd number of others is a hole, clockwise. Longitudes are written as the
// outline holds them: a corridor across the 180° meridian is not cut there.
//
// Parts that no geometry can hold (a ring of fewer than three points, a segment of one)
// are left out; a feature with no part left has a null geometry. Properties: "kind",
// "width" (metres), "end_shape", "extended", "merged" and "source_file".
#pragma once

#include <span>
#include <string>

#include "geo/geo_types.h"
#include "picture/corridor_drawing.h"

namespace brellum {

std::string CorridorGeoJsonText(std::span<const tGeoPoint> track, std::span<const tGeoPoint> outline,
                                const CorridorDescription& description);

// Writes the GeoJSON text as the file `name` (UTF-8), replaced only when complete.
void WriteCorridorGeoJson(const std::string& name, std::span<const tGeoPoint> track, std::span<const tGeoPoint> outline,
                          const CorridorDescription& description);

}  // namespace brellum
