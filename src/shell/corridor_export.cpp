#include "shell/corridor_export.h"

#include "errors/errors.h"
#include "picture/geojson_file.h"
#include "picture/gpx_file.h"
#include "picture/kml_file.h"
#include "platform/path_text.h"
#include "shell/output_names.h"

namespace brellum::shell {

const ExportKind& ExportKindOf(ExportFormat format) { return kExportKinds[static_cast<std::size_t>(format)]; }

bool CanExport(const CorridorJobResult* result) { return result != nullptr && result->Track && result->Corridor; }

void WriteCorridorExport(ExportFormat format, const std::string& name, const geo::Track& track,
                         const geo::Corridor& corridor) {
  WriteOutput({std::string(ExportKindOf(format).What), name}, [&] {
    switch (format) {
      case ExportFormat::GeoJson: picture::WriteCorridorGeoJson(name, track, corridor); break;
      case ExportFormat::Gpx: picture::WriteCorridorGpx(name, track, corridor); break;
      case ExportFormat::Kml: picture::WriteCorridorKml(name, track, corridor); break;
    }
  });
}

void ExportCorridor(const CorridorJobResult& result, ExportFormat format, const std::string& name) {
  if (!CanExport(&result)) throw errors::Error("No corridor to export: create one first");
  const NamedFile outputs[] = {{"corridor file", result.Outcome.OutputName},
                               {std::string(ExportKindOf(format).What), name}};
  RefuseUnwritableOutput(outputs[1]);
  RefuseOutputsThatReplace({"input track", platform::TrimControlChars(result.Choices.TrackIn)}, outputs);
  WriteCorridorExport(format, name, *result.Track, *result.Corridor);
}

}  // namespace brellum::shell
