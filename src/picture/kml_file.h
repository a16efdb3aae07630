// The corridor and its track as KML 2.2, for Google Earth and GIS programs: a Document
// with a placemark for each of what the GeoJSON file holds as layers (geojson_file.h),
// styled as the corridor file is (a red outline two pixels wide, a translucent red
// fill): the area the corridor covers, a Polygon for each part with its holes as inner
// boundaries; for the specified outline, the outline itself as a closed LineString for
// each ring (its area then being the merged corridor of the same choices, given apart,
// and its placemark left out where there is none); the track, a LineString for each
// recorded segment. Several of either are one MultiGeometry. Outer rings run
// counterclockwise and holes clockwise; positions have six decimals; polygons and lines
// that cross the 180° meridian are cut there (map_positions.h).
#pragma once

#include <string>

#include "geo/corridor.h"
#include "geo/track.h"

namespace brellum::picture {

// `corridor` is the job's; for the specified outline, `coveredArea` is the merged
// corridor of the same choices, or null. A merged corridor is its own area.
std::string CorridorKmlText(const geo::Track& track, const geo::Corridor& corridor,
                            const geo::Corridor* coveredArea = nullptr);

// Writes the KML text as the file `name` (UTF-8), in chunks as it is made (the whole
// text is never held), replaced only when complete.
void WriteCorridorKml(const std::string& name, const geo::Track& track, const geo::Corridor& corridor,
                      const geo::Corridor* coveredArea = nullptr);

}  // namespace brellum::picture
