// OziExplorer track point files (.plt, version 2.1): reading a track and writing a
// corridor as a closed, filled polygon.
//
// Encoding: 8-bit text, taken and written byte for byte. Lines end at CR, CR LF or LF
// alone; written lines end in CR LF. Code 26 ends the text. Numbers are always read
// and written with a decimal point, whatever the regional settings say (a comma would
// collide with the field separator); dates and times use the regional settings.
//
// Reading raises ConversionError for a field that is not a number, RangeError for a
// coordinate off the earth, InOutError (naming the file and line) when the file cannot
// be opened or read, and Error for a track of 2³¹ points or more; writing raises
// InOutError naming the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geo/corridor.h"
#include "geo/geo_types.h"
#include "geo/track.h"
#include "geo/work_progress.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"

namespace brellum::trackfile {

// Whether the first bytes of a file (file_head.h) pass the header test.
bool IsTrackFileHead(std::string_view head);

// Reads the track file `name` (UTF-8); nothing when its first line fails the header
// test. The track's Source is `name`, its Datum line 2 as it stands. `progress` hears
// the points read so far (of 0: the count is not known in advance).
std::optional<geo::Track> ReadTrack(const std::string& name, const geo::StepProgress& progress = {});

// The same into an array: returns false, changing nothing, when the first line fails
// the header test. Otherwise stores the n-th point line at trackPoints[n] (growing the
// array when the file holds more points than it), sets lastPointIndex to the number of
// points minus 1, `datum` to line 2, and returns true. On an error the points before it
// stay stored and lastPointIndex is unchanged.
bool ReadTrackFile(const std::string& name, geo::tEarthShape& trackPoints, std::int32_t& lastPointIndex,
                   std::string& datum);

// The datum line that Brellum writes when it has none of an input to carry.
inline constexpr std::string_view kWgs84Datum = "WGS 84";

// Writes the corridor as a closed-polygon track file `name` (UTF-8), stamped with the
// clock's time, with `datum` as line 2 (the datum of the track it was built around).
// Each part is one ring, its holes joined to it by cuts of zero width
// (hole_cuts.h), so that every fill rule fills it alike; every ring after the first
// starts with a point of code 1. The file is replaced only when complete: a failure,
// or an error raised by `progress` (points written of all), leaves an earlier file
// whole. Returns the number of points written.
std::size_t WriteCorridor(const std::string& name, const geo::Corridor& corridor, std::string_view datum,
                          const platform::RegionalSettings& regional, const platform::Clock& clock,
                          const geo::StepProgress& progress = {});

// Writes an outline's points before its first terminator in the same way; a point of
// Code 1 is written with code 1 (it starts a new ring), every other point with code 0.
void WriteCorridorFile(const std::string& name, const geo::tEarthShape& outline,
                       const platform::RegionalSettings& regional, const platform::Clock& clock,
                       std::string_view datum = kWgs84Datum);

}  // namespace brellum::trackfile
