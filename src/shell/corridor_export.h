// File > Export corridor: the corridor of the last Create, and the track it was built
// around, written for other map programs as GeoJSON, GPX or KML. The same writers and
// the same refusals as brellum-cli's --geojson, --gpx and --kml: an export never
// replaces the input track or the corridor file, and never names a folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "geo/corridor.h"
#include "geo/track.h"
#include "shell/corridor_job.h"
#include "shell/file_filters.h"

namespace brellum::shell {

enum class ExportFormat { GeoJson, Gpx, Kml };

struct ExportKind {
  ExportFormat Format;
  std::string_view What;      // what the file is to the user, in messages: "GPX file"
  std::string_view MenuText;  // its item under File > Export corridor
  std::string_view ItemName;  // that item's name in the windows
  FileFilter Filter;
  std::string_view Extension;  // without the dot
};

inline constexpr std::array<ExportKind, 3> kExportKinds = {{
    {ExportFormat::GeoJson,
     "GeoJSON file",
     "&GeoJSON...",
     "ExportGeoJson1",
     {"GeoJSON", "*.geojson;*.json"},
     "geojson"},
    {ExportFormat::Gpx, "GPX file", "G&PX...", "ExportGpx1", {"GPX", "*.gpx"}, "gpx"},
    {ExportFormat::Kml, "KML file", "&KML...", "ExportKml1", {"KML", "*.kml"}, "kml"},
}};

const ExportKind& ExportKindOf(ExportFormat format);

// A job's result holds a corridor to export.
bool CanExport(const CorridorJobResult* result);

// Whether the format holds areas (GeoJSON, KML; GPX holds lines only), and so, for the
// specified outline, which crosses itself and is no valid area, also the area it covers.
bool HoldsAreas(ExportFormat format);

// The area that the specified outline covers: the merged corridor of the same choices.
// Nothing for a merged corridor, which is its own area. Raises the merged corridor's
// errors where none can be made (round a pole, say).
std::optional<geo::Corridor> AreaOfOutline(const geo::Track& track, const geo::Corridor& corridor);

// Writes the corridor and the track as `format` to `name` (UTF-8), with `area` (from
// AreaOfOutline) where the format holds areas; Error "The GPX file '…' could not be
// written: …" when the writer fails.
void WriteCorridorExport(ExportFormat format, const std::string& name, const geo::Track& track,
                         const geo::Corridor& corridor, const geo::Corridor* area = nullptr);

// Refuses a name that is a folder, lies in no existing folder, or would replace the
// result's input track or corridor file (output_names.h), then writes the export, with
// the area of the specified outline where the format holds areas: an area that cannot
// be made refuses the export with the cause.
void ExportCorridor(const CorridorJobResult& result, ExportFormat format, const std::string& name);

}  // namespace brellum::shell
