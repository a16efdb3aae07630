#include "cli/picture_options.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>

#include "errors/errors.h"
#include "picture/geojson_file.h"
#include "picture/svg_picture.h"
#include "platform/file_system.h"

namespace brellum::cli {
namespace {

bool SameFile(const std::string& a, const std::string& b) {
  const std::filesystem::path pa = platform::PathFromUtf8(a).lexically_normal(),
                              pb = platform::PathFromUtf8(b).lexically_normal();
  if (pa == pb) return true;
  std::error_code error;
  return std::filesystem::equivalent(pa, pb, error);
}

std::vector<std::string> Requested(const PictureRequests& requests) {
  std::vector<std::string> names;
  for (const std::string* name : {&requests.Svg, &requests.GeoJson})
    if (!name->empty()) names.push_back(*name);
  return names;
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

}  // namespace

void AddPictureOptions(CLI::App& app, PictureRequests& requests) {
  app.add_option("--picture", requests.Svg, "Also write a picture of the corridor as an SVG file")
      ->type_name("FILE.svg");
  app.add_option("--geojson", requests.GeoJson, "Also write the corridor and the track as a GeoJSON file")
      ->type_name("FILE");
}

std::string PictureNameClash(const PictureRequests& requests, const shell::CorridorJobChoices& choices) {
  for (const std::string& name : Requested(requests)) {
    if (SameFile(name, choices.TrackOut))
      return "'" + name + "' is the corridor file; give the picture a name of its own";
    if (SameFile(name, choices.TrackIn)) return "'" + name + "' is the input track; give the picture a name of its own";
  }
  if (!requests.Svg.empty() && SameFile(requests.Svg, requests.GeoJson))
    return "--picture and --geojson name the same file '" + requests.Svg + "'";
  return {};
}

std::string PictureFolderProblem(const PictureRequests& requests) {
  for (const std::string& name : Requested(requests)) {
    const std::filesystem::path path = platform::PathFromUtf8(name);
    if (platform::DirectoryExists(path)) return "'" + name + "' is a folder";
    if (!platform::DirectoryExists(path.parent_path())) return "the folder of '" + name + "' does not exist";
  }
  return {};
}

void WritePictures(const PictureRequests& requests, const shell::CorridorJobResult& result, std::ostream& out) {
  const geo::Track& track = *result.Track;
  const geo::Corridor& corridor = *result.Corridor;
  if (!requests.Svg.empty())
    WritePicture(requests.Svg, "SVG picture", out,
                 [&] { picture::WriteSvgPicture(requests.Svg, picture::CorridorDrawing(track, &corridor)); });
  if (!requests.GeoJson.empty())
    WritePicture(requests.GeoJson, "GeoJSON", out,
                 [&] { picture::WriteCorridorGeoJson(requests.GeoJson, track, corridor); });
}

}  // namespace brellum::cli
