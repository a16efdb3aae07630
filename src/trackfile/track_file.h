// OziExplorer track point files (.plt, version 2.1): reading a track and writing a
// corridor outline as a closed, filled polygon.
//
// Encoding: 8-bit text, taken and written byte for byte. Lines end at CR, CR LF or LF
// alone; written lines end in CR LF. Code 26 ends the text. Numbers are always read
// and written with a decimal point, whatever the regional settings say (a comma would
// collide with the field separator); dates and times use the regional separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geo/geo_types.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"

namespace brellum {

// Reads the track file `name` (UTF-8). Returns false, changing nothing, when its first
// line fails the header test. Otherwise stores the n-th point line at trackPoints[n]
// (growing the array when the file holds more points than it), sets lastPointIndex to
// the number of points minus 1 and returns true. A field that does not convert raises
// ConversionError: the points before it stay stored and lastPointIndex is unchanged.
// Failing to open or read raises InOutError. `datum` receives line 2, the datum that
// the coordinates are given in, as it stands (empty when the file has no line 2).
bool ReadTrackFile(const std::string& name, tEarthShape& trackPoints, std::int32_t& lastPointIndex, std::string& datum);
bool ReadTrackFile(const std::string& name, tEarthShape& trackPoints, std::int32_t& lastPointIndex);

// The datum line that Brellum writes when it has none of an input to carry.
inline constexpr std::string_view kWgs84Datum = "WGS 84";

// Writes the outline's points before its first terminator as a closed-polygon track
// file `name` (UTF-8), stamped with the clock's time, with `datum` as line 2 (the
// datum of the track the outline was built around). A point of Code 1 starts a new
// ring and is written with code 1; every other point with code 0. The file is
// replaced only when complete: a failure raises InOutError naming the file and leaves
// an earlier file whole.
void WriteCorridorFile(const std::string& name, const tEarthShape& outline, const RegionalSettings& regional,
                       const Clock& clock, std::string_view datum = kWgs84Datum);

}  // namespace brellum
