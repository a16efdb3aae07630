// GPX files, versions 1.0 and 1.1: every track (`trk`, each `trkseg` a recorded
// segment) and every route (`rte`, its `rtept`s in order), in the order of the file,
// each its own path named by its `name`.
//
// Encoding: XML as xml_stream.h reads it (UTF-8, UTF-16, ISO-8859-1 or US-ASCII, as the
// document declares). The elements are those of the root element's namespace, whatever
// prefix the file gives it, or of none. Coordinates are the `lat` and `lon` attributes,
// read without the process locale, within ±90 and ±180 degrees; everything else in a
// point (elevation, time, extensions) is not looked at. The datum is WGS 84, as GPX
// defines it.
#pragma once

#include <string>
#include <string_view>

#include "geo/work_progress.h"
#include "trackfile/file_tracks.h"

namespace brellum::trackfile {

// Whether the first bytes of the file `file` (file_head.h) open a `gpx` root element;
// the XML error when they begin as XML but break before the root element.
bool IsGpxHead(std::string_view head, std::string_view file);

// The tracks and routes of the GPX file `name` (UTF-8). Raises the XML error, or
// ConversionError or RangeError for a coordinate, naming the file, line and column,
// InOutError when it cannot be read, and Error when it holds no track or route point.
// `progress` hears the points read so far (of 0).
FileTracks ReadGpxFile(const std::string& name, const geo::StepProgress& progress = {});

}  // namespace brellum::trackfile
