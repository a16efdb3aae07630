// KML files, version 2.2 with Google Earth's extension: every `LineString` and every
// `gx:Track` in the document's placemarks, however deep in folders, in the order of the
// file, each its own path named by its placemark's `name`. Polygons and points are not
// paths and are passed over.
//
// Encoding: XML as xml_stream.h reads it (UTF-8, UTF-16, ISO-8859-1 or US-ASCII, as the
// document declares). The elements are those of the root element's namespace (KML
// 2.2, or an earlier one) and `Track` and `coord` of the extension's, whatever prefixes
// the file gives them. A `LineString`'s coordinates are tuples of longitude, latitude
// and an optional altitude, separated by commas, the tuples by blanks; a `gx:coord` is
// longitude, latitude and altitude separated by blanks. They are read without the
// process locale, within ±90 and ±180 degrees; altitudes are not looked at. The datum
// is WGS 84, as KML defines it.
#pragma once

#include <string>
#include <string_view>

#include "geo/work_progress.h"
#include "trackfile/file_tracks.h"

namespace brellum::trackfile {

// Whether the first bytes of the file `file` (file_head.h) open a `kml` root element;
// the XML error when they begin as XML but break before the root element.
bool IsKmlHead(std::string_view head, std::string_view file);

// The paths of the KML file `name` (UTF-8). Raises the XML error, or ConversionError or
// RangeError for a coordinate, naming the file, line and column, InOutError when it
// cannot be read, and Error when it holds no path with a point. `progress` hears the
// points read so far (of 0).
FileTracks ReadKmlFile(const std::string& name, const geo::StepProgress& progress = {});

}  // namespace brellum::trackfile
