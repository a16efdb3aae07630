// A track as Brellum reads it: its points in the order recorded, the recorded segments
// they form, the datum its coordinates are given in and the file it came from. Readers
// return it whole; the job, the builders, the pictures and the exports take it as it is.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "geo/geo_types.h"

namespace brellum::geo {

// A point whose Code is 1 starts a new recorded segment; every other Code continues one.
inline bool StartsSegment(const tGeoPoint& point) { return point.Code == 1; }

// The points split before each point that starts a segment; none empty.
std::vector<std::span<const tGeoPoint>> SegmentsOf(std::span<const tGeoPoint> points);

struct Track {
  std::vector<tGeoPoint> Points;  // Codes as read
  std::string Datum;              // the datum line as it stands; empty when the file has none
  std::string Source;             // the file's name as given (UTF-8)

  // The recorded segments in order, none empty; a track without points has none.
  std::vector<std::span<const tGeoPoint>> Segments() const;
};

}  // namespace brellum::geo
