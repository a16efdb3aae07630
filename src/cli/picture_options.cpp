#include "cli/picture_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "errors/errors.h"
#include "geo/merged_corridor.h"
#include "picture/geojson_file.h"
#include "picture/gpx_file.h"
#include "picture/kml_file.h"
#include "picture/svg_picture.h"
#include "platform/file_system.h"
#include "shell/output_names.h"

namespace brellum::cli {
namespace {

constexpr std::string_view kSvgPicture = "SVG picture", kGeoJson = "GeoJSON file", kGpx = "GPX file", kKml = "KML file";

// A name ends in `ending`, whatever the case of its letters.
bool EndsInIgnoringCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

void WritePicture(const std::string& name, const std::string& what, std::ostream& out,
                  const std::function<void()>& write) {
  try {
    write();
  } catch (const errors::Error& e) {
    throw errors::Error("The " + what + " '" + name + "' could not be written: " + e.what());
  }
  out << what << " written to " << name << '\n';
}

// The area that the specified outline covers, for the exports that hold areas: the
// merged corridor of the same choices. Where none can be made (round a pole, say) the
// exports still hold the outline and the track, and `notes` says what was left out.
std::optional<geo::Corridor> CoveredArea(const PictureRequests& requests, const shell::CorridorJobResult& result,
                                         std::ostream& notes) {
  if (result.Corridor->Choices.Merged || (requests.GeoJson.empty() && requests.Kml.empty())) return std::nullopt;
  geo::CorridorChoices merged = result.Corridor->Choices;
  merged.Merged = true;
  try {
    return geo::BuildMergedCorridor(*result.Track, merged);
  } catch (const errors::Error& e) {
    const std::string files = requests.Kml.empty()       ? "GeoJSON file holds"
                              : requests.GeoJson.empty() ? "KML file holds"
                                                         : "GeoJSON and KML files hold";
    notes << "brellum-cli: The " << files
          << " the corridor's outline and the track, but not the area it covers: " << e.what() << '\n';
    return std::nullopt;
  }
}

}  // namespace

void AddPictureOptions(CLI::App& app, PictureRequests& requests) {
  app.add_option("--picture", requests.Svg, "Also write a picture of the corridor as an SVG file")
      ->type_name("FILE.svg");
  app.add_option("--geojson", requests.GeoJson, "Also write the corridor and the track as a GeoJSON file")
      ->type_name("FILE");
  app.add_option("--gpx", requests.Gpx, "Also write the corridor and the track as a GPX file")->type_name("FILE");
  app.add_option("--kml", requests.Kml, "Also write the corridor and the track as a KML file")->type_name("FILE");
}

std::string PictureNameProblem(const PictureRequests& requests) {
  // Standard output (/dev/stdout) is no file name: whatever reads it takes SVG.
  if (!requests.Svg.empty() && !EndsInIgnoringCase(requests.Svg, ".svg") &&
      !platform::IsStandardOutput(platform::PathFromUtf8(requests.Svg)))
    return "--picture: '" + requests.Svg + "' does not end in .svg; the picture is written as SVG only";
  return {};
}

void RefuseUnusableOutputs(const PictureRequests& requests, const shell::CorridorJobChoices& choices) {
  const shell::NamedFile outputs[] = {{"corridor file", choices.TrackOut},
                                      {std::string(kSvgPicture), requests.Svg},
                                      {std::string(kGeoJson), requests.GeoJson},
                                      {std::string(kGpx), requests.Gpx},
                                      {std::string(kKml), requests.Kml}};
  for (const shell::NamedFile& picture : std::span(outputs).subspan(1)) {
    if (picture.Name.empty()) continue;
    shell::RefuseFolderAsOutput(picture);
    if (!platform::DirectoryExists(platform::PathFromUtf8(picture.Name).parent_path()))
      throw errors::Error("The folder of the " + picture.What + " '" + picture.Name + "' does not exist");
  }
  shell::RefuseOutputsThatReplace({"input track", choices.TrackIn}, outputs);
}

void WritePictures(const PictureRequests& requests, const shell::CorridorJobResult& result, std::ostream& out,
                   std::ostream& notes) {
  const geo::Track& track = *result.Track;
  const geo::Corridor& corridor = *result.Corridor;
  if (!requests.Svg.empty())
    WritePicture(requests.Svg, std::string(kSvgPicture), out,
                 [&] { picture::WriteSvgPicture(requests.Svg, picture::CorridorDrawing(track, &corridor)); });
  const std::optional<geo::Corridor> area = CoveredArea(requests, result, notes);
  const geo::Corridor* areaOrNull = area ? &*area : nullptr;
  if (!requests.GeoJson.empty())
    WritePicture(requests.GeoJson, std::string(kGeoJson), out,
                 [&] { picture::WriteCorridorGeoJson(requests.GeoJson, track, corridor, areaOrNull); });
  if (!requests.Gpx.empty())
    WritePicture(requests.Gpx, std::string(kGpx), out,
                 [&] { picture::WriteCorridorGpx(requests.Gpx, track, corridor); });
  if (!requests.Kml.empty())
    WritePicture(requests.Kml, std::string(kKml), out,
                 [&] { picture::WriteCorridorKml(requests.Kml, track, corridor, areaOrNull); });
}

}  // namespace brellum::cli
