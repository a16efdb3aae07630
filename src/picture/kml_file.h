// The corridor and its track as KML 2.2, for Google Earth and GIS programs: a Document
// with two placemarks styled as the corridor file is (a red outline two pixels wide,
// a translucent red fill). A merged corridor is a Polygon for each part, its holes
// inner boundaries; the specified outline, which crosses itself wherever the track
// turns more sharply than the width allows and so is no valid polygon, is a closed
// LineString for each part. The track is a LineString for each recorded segment.
// Several of either are one MultiGeometry. Outer rings run counterclockwise and holes
// clockwise; positions have six decimals, longitudes folded into -180…180; a ring across
// the 180° meridian is not cut there.
#pragma once

#include <string>

#include "geo/corridor.h"
#include "geo/track.h"

namespace brellum::picture {

std::string CorridorKmlText(const geo::Track& track, const geo::Corridor& corridor);

// Writes the KML text as the file `name` (UTF-8), replaced only when complete.
void WriteCorridorKml(const std::string& name, const geo::Track& track, const geo::Corridor& corridor);

}  // namespace brellum::picture
