// Every format Brellum reads tracks from, behind one reader: OziExplorer track files
// (track_file.h), OziExplorer route files (route_file.h), GPX (gpx_file.h) and KML
// (kml_file.h). A file's format is recognised from its first bytes, whatever its name
// says; the reader of that format then reads it whole.
#pragma once

#include <optional>
#include <string>

#include "geo/work_progress.h"
#include "trackfile/file_tracks.h"

namespace brellum::trackfile {

// The tracks and routes of the file `name` (UTF-8); nothing when no format recognises
// it. Raises what the format's reader raises; `progress` hears the points read so far
// (of 0: the count is not known in advance).
std::optional<FileTracks> ReadFileTracks(const std::string& name, const geo::StepProgress& progress = {});

// A format recognises the file `name` (UTF-8) from its first bytes, which is all that is
// read; InOutError naming the file when it cannot be read.
bool IsTrackOrRouteFile(const std::string& name);

}  // namespace brellum::trackfile
