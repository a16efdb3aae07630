// The corridor's rings and the track's lines as the map exports (GeoJSON, GPX, KML) hold
// them: positions in degrees rounded to six decimals exactly as the .plt file writes
// them, rings closed (the first position repeated last) and turned counterclockwise for
// an outer ring, clockwise for a hole.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "geo/corridor.h"
#include "geo/geo_types.h"
#include "geo/track.h"

namespace brellum::picture {

struct MapPosition {
  double lon, lat;
  bool operator==(const MapPosition&) const = default;
};
using MapLine = std::vector<MapPosition>;

MapLine MapPositions(std::span<const geo::tGeoPoint> points);

// The ring closed, or nothing where no geometry can hold it (fewer than three points).
std::optional<MapLine> ClosedRing(std::span<const geo::tGeoPoint> points);

// Turns a closed ring to run counterclockwise, or clockwise; it keeps its start.
void Orient(MapLine& ring, bool counterclockwise);

// The part's rings, closed and turned: its outer ring first, then its holes; none where
// its outer ring is no ring, and a hole that is none is left out.
std::vector<MapLine> PartRings(const geo::CorridorPart& part);

// The track's recorded segments as lines, a segment of one point left out.
std::vector<MapLine> TrackLines(const geo::Track& track);

// The longitude folded into -180…180 (180 itself becoming -180), for formats whose
// longitudes must lie there; a ring across the 180° meridian is not cut.
void WrapLongitudes(MapLine& line);

}  // namespace brellum::picture
