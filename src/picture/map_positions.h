// The corridor's rings and the track's lines as the map exports (GeoJSON, GPX, KML) hold
// them: positions in degrees rounded to six decimals exactly as the .plt file writes
// them, rings closed (the first position repeated last) and turned counterclockwise for
// an outer ring, clockwise for a hole.
//
// Formats that draw on a plane of longitude and latitude (GeoJSON, KML) take areas and
// lines cut where they cross the 180° meridian, so that every longitude lies within
// −180…180 and every polygon stays valid (RFC 7946, section 3.1.9); an edge is taken
// the short way round, as a straight line in longitude and latitude. Polygons are cut
// by Boost.Geometry, holes going with the piece they lie in.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "errors/errors.h"
#include "geo/corridor.h"
#include "geo/geo_types.h"
#include "geo/track.h"

namespace brellum::picture {

struct MapPosition {
  double lon, lat;
  bool operator==(const MapPosition&) const = default;
};
using MapLine = std::vector<MapPosition>;
// An outer ring, then its holes.
using MapPolygon = std::vector<MapLine>;

// A ring that winds round a pole: no polygon of longitudes and latitudes holds it.
class PoleRingError : public errors::Error {
 public:
  using errors::Error::Error;
};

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
// longitudes must lie there; a line across the 180° meridian is not cut.
void WrapLongitudes(MapLine& line);

// The line cut where it crosses the 180° meridian: one piece, or one more for each
// crossing, the cut's position ending one piece (at 180 or −180) and starting the next.
std::vector<MapLine> CutAtMeridian(MapLine line);

// The corridor's parts as polygons cut at the 180° meridian, a part that crosses it
// becoming a polygon on either side. Raises PoleRingError for a ring round a pole.
std::vector<MapPolygon> AreaPolygons(const geo::Corridor& corridor);

// The polygons of the area the corridor covers: a merged corridor's own, else those of
// `coveredArea`, the merged corridor of the same choices, or none where that is null.
// The exports make them before they write anything, so that a corridor round a pole
// (PoleRingError) is refused with no file touched.
std::optional<std::vector<MapPolygon>> CoveredAreaPolygons(const geo::Corridor& corridor,
                                                           const geo::Corridor* coveredArea);

// Every ring of the corridor as a closed line cut at the 180° meridian.
std::vector<MapLine> RingLines(const geo::Corridor& corridor);

// The track's recorded segments as lines cut at the 180° meridian.
std::vector<MapLine> CutTrackLines(const geo::Track& track);

}  // namespace brellum::picture
