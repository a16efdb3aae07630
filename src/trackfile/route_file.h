// OziExplorer route files (.rte, versions 1.0 and 1.1): every route (an `R,` line) with
// its route points (the `W,` lines after it) in the order of the file, each its own
// path named by field 3 of its `R,` line.
//
// Encoding: 8-bit text, taken byte for byte, with the line ends, the byte-order mark and
// the end-of-text character of a track file (track_text.h). Line 1 names the format,
// line 2 the datum (carried as a track file's is), lines 3 and 4 are reserved. A `W,`
// line holds the route number, the point's number in the route and in the file, its
// name, then latitude and longitude (fields 6 and 7), read with a decimal point whatever
// the regional settings, within ±90 and ±360 degrees as a track file's; the fields after
// are not looked at. Blank lines are passed over; any other line is an error.
#pragma once

#include <string>
#include <string_view>

#include "geo/work_progress.h"
#include "trackfile/file_tracks.h"

namespace brellum::trackfile {

// Whether the first bytes of a file (file_head.h) open an OziExplorer route file.
bool IsRouteFileHead(std::string_view head);

// The routes of the route file `name` (UTF-8). Raises Error for a line that is neither
// a route nor a route point, ConversionError or RangeError for a coordinate, all naming
// the file and line, InOutError when it cannot be read, and Error when it holds no
// route point. `progress` hears the points read so far (of 0).
FileTracks ReadRouteFile(const std::string& name, const geo::StepProgress& progress = {});

}  // namespace brellum::trackfile
