/*
 * Writes the corridor of a finished job to a GeoJSON, GPX or KML file. ExportCorridor checks the
 * result and the name, builds the covered area where the format holds areas, and hands both to
 * WriteCorridorExport, which picks the writer inside WriteOutput. The refusals and the area come
 * before the writer starts, so an error in one of them ends the export with nothing written by it.
 */
#include "shell/corridor_export.h"

#include "errors/errors.h"
#include "geo/merged_corridor.h"
#include "picture/geojson_file.h"
#include "picture/gpx_file.h"
#include "picture/kml_file.h"
#include "platform/path_text.h"
#include "shell/output_names.h"

namespace brellum::shell {

// The format's value is the row number, so kExportKinds must keep the order of the enumerators:
// Kml is 2 and picks the third row.
const ExportKind& ExportKindOf(ExportFormat format) { return kExportKinds[static_cast<std::size_t>(format)]; }

bool CanExport(const CorridorJobResult* result) { return result != nullptr && result->Track && result->Corridor; }

bool HoldsAreas(ExportFormat format) { return format != ExportFormat::Gpx; }

std::optional<geo::Corridor> AreaOfOutline(const geo::Track& track, const geo::Corridor& corridor) {
  if (corridor.Choices.Merged) return std::nullopt;
  geo::CorridorChoices merged = corridor.Choices;
  merged.Merged = true;
  return geo::BuildMergedCorridor(track, merged);
}

void WriteCorridorExport(ExportFormat format, const std::string& name, const geo::Track& track,
                         const geo::Corridor& corridor, const geo::Corridor* area) {
  WriteOutput({std::string(ExportKindOf(format).What), name}, [&] {
    switch (format) {
      case ExportFormat::GeoJson: picture::WriteCorridorGeoJson(name, track, corridor, area); break;
      case ExportFormat::Gpx: picture::WriteCorridorGpx(name, track, corridor); break;
      case ExportFormat::Kml: picture::WriteCorridorKml(name, track, corridor, area); break;
    }
  });
}

void ExportCorridor(const CorridorJobResult& result, ExportFormat format, const std::string& name) {
  // The dereferences of Track and Corridor below rely on this check.
  if (!CanExport(&result)) throw errors::Error("No corridor to export: create one first");
  const NamedFile outputs[] = {{"corridor file", result.Outcome.OutputName},
                               {std::string(ExportKindOf(format).What), name}};
  RefuseUnwritableOutput(outputs[1]);
  // Both names are passed, so that the export is held against the corridor file as well as the
  // input track.
  RefuseOutputsThatReplace({"input track", platform::TrimControlChars(result.Choices.TrackIn)}, outputs);
  std::optional<geo::Corridor> area;
  if (HoldsAreas(format)) {
    try {
      area = AreaOfOutline(*result.Track, *result.Corridor);
    } catch (const errors::Error& e) {
      throw errors::Error("The " + std::string(ExportKindOf(format).What) + " '" + name +
                          "' was not written: the area the corridor covers could not be made (" + e.what() +
                          "); GPX holds the outline without it");
    }
  }
  // Null stands for two cases: a format without areas, and a corridor that is already merged.
  WriteCorridorExport(format, name, *result.Track, *result.Corridor, area ? &*area : nullptr);
}

}  // namespace brellum::shell
