/*
 * Carries the four picture names from a command line or a batch to files on disk. A
 * PictureRequests is filled either by the options that AddPictureOptions binds or by
 * PicturesNamedAfter. PictureNameProblem and RefuseUnusableOutputs check it, and WritePictures
 * writes from the finished job's result. An empty name means "not asked for" in each of these
 * steps. The checks belong before the job, since WritePictures repeats none of them.
 */
#include "cli/picture_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "errors/errors.h"
#include "picture/svg_picture.h"
#include "platform/file_system.h"
#include "shell/corridor_export.h"
#include "shell/output_names.h"

namespace brellum::cli {
namespace {

constexpr std::string_view kSvgPicture = "SVG picture";

// A name ends in `ending`, whatever the case of its letters.
bool EndsInIgnoringCase(std::string_view name, std::string_view ending) {
  // Without this test the unsigned subtraction below would wrap for a short name, and substr would
  // throw std::out_of_range.
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  // Only the name's letters are lowered, so `ending` must be given in lower case: "Track.SVG"
  // matches ".svg", but nothing would match ".SVG".
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string KindWhat(shell::ExportFormat format) { return std::string(shell::ExportKindOf(format).What); }

void Written(const std::string& what, const std::string& name, std::ostream& out) {
  out << what << " written to " << name << '\n';
}

// The area that the specified outline covers, for the exports that hold areas (see
// shell/corridor_export.h). Where none can be made (round a pole, say) those exports
// still hold the outline and the track, and `notes` says what was left out.
std::optional<geo::Corridor> AreaForExports(const PictureRequests& requests, const shell::CorridorJobResult& result,
                                            std::ostream& notes) {
  // The area is a second corridor to build, so a request for SVG or GPX alone returns before that
  // work.
  if (requests.GeoJson.empty() && requests.Kml.empty()) return std::nullopt;
  try {
    return shell::AreaOfOutline(*result.Track, *result.Corridor);
  } catch (const errors::Error& e) {
    // At least one of the two names is set here, so an empty Kml means GeoJSON alone.
    const std::string files = requests.Kml.empty()       ? "GeoJSON file holds"
                              : requests.GeoJson.empty() ? "KML file holds"
                                                         : "GeoJSON and KML files hold";
    notes << "brellum-cli: The " << files
          << " the corridor's outline and the track, but not the area it covers: " << e.what() << '\n';
    return std::nullopt;
  }
}

}  // namespace

// The parser keeps references to these strings and fills them while parsing, so `requests` must
// outlive the parsing of `app`.
void AddPictureOptions(CLI::App& app, PictureRequests& requests) {
  app.add_option("--picture", requests.Svg, "Also write a picture of the corridor as an SVG file")
      ->type_name("FILE.svg");
  app.add_option("--geojson", requests.GeoJson, "Also write the corridor and the track as a GeoJSON file")
      ->type_name("FILE");
  app.add_option("--gpx", requests.Gpx, "Also write the corridor and the track as a GPX file")->type_name("FILE");
  app.add_option("--kml", requests.Kml, "Also write the corridor and the track as a KML file")->type_name("FILE");
}

std::string_view ExportEndingOf(std::string_view pictureOption) {
  const auto option = std::find(kPictureOptions.begin(), kPictureOptions.end(), pictureOption);
  // The two arrays are paired by index: "--gpx" is found at 2 and gives "gpx". An unknown option
  // gives index 4, for which at() throws std::out_of_range.
  return kExportEndings.at(static_cast<std::size_t>(option - kPictureOptions.begin()));
}

PictureRequests PicturesNamedAfter(const std::string& base, const std::vector<std::string>& endings) {
  PictureRequests requests;
  // Must stay in the order of kExportEndings, as index i picks from both. Base "out/a" with
  // endings "svg" and "kml" sets Svg to "out/a.svg" and Kml to "out/a.kml"; the other two stay
  // empty. An ending outside the array is passed over.
  std::string* names[] = {&requests.Svg, &requests.GeoJson, &requests.Gpx, &requests.Kml};
  for (std::size_t i = 0; i < kExportEndings.size(); ++i)
    if (std::find(endings.begin(), endings.end(), kExportEndings[i]) != endings.end())
      *names[i] = base + "." + std::string(kExportEndings[i]);
  return requests;
}

std::vector<std::string> RequestedNames(const PictureRequests& requests) {
  std::vector<std::string> names;
  for (const std::string* name : {&requests.Svg, &requests.GeoJson, &requests.Gpx, &requests.Kml})
    if (!name->empty()) names.push_back(*name);
  return names;
}

std::string PictureNameProblem(const PictureRequests& requests) {
  // Standard output (/dev/stdout) is no file name: whatever reads it takes SVG.
  if (!requests.Svg.empty() && !EndsInIgnoringCase(requests.Svg, ".svg") &&
      !platform::IsStandardOutput(platform::PathFromUtf8(requests.Svg)))
    return "--picture: '" + requests.Svg + "' does not end in .svg; the picture is written as SVG only";
  return {};
}

void RefuseUnusableOutputs(const PictureRequests& requests, const shell::CorridorJobChoices& choices,
                           std::span<const std::string> batchInputs) {
  // The corridor file must stay first, because the loop below skips one entry to reach the
  // pictures.
  const shell::NamedFile outputs[] = {{"corridor file", choices.TrackOut},
                                      {std::string(kSvgPicture), requests.Svg},
                                      {KindWhat(shell::ExportFormat::GeoJson), requests.GeoJson},
                                      {KindWhat(shell::ExportFormat::Gpx), requests.Gpx},
                                      {KindWhat(shell::ExportFormat::Kml), requests.Kml}};
  for (const shell::NamedFile& picture : std::span(outputs).subspan(1))
    if (!picture.Name.empty()) shell::RefuseUnwritableOutput(picture);
  shell::RefuseOutputsThatReplace({"input track", choices.TrackIn}, outputs);
  // Only an output that exists already can be another input; most are new.
  std::vector<shell::NamedFile> existing;
  // Leaves out names not asked for and files not there yet, so that a large batch is compared with
  // few outputs or, when none exist, with none.
  std::copy_if(std::begin(outputs), std::end(outputs), std::back_inserter(existing),
               [](const shell::NamedFile& output) {
                 return !output.Name.empty() && platform::FileExists(platform::PathFromUtf8(output.Name));
               });
  if (existing.empty()) return;
  for (const std::string& other : batchInputs) shell::RefuseOutputsThatReplace({"input track", other}, existing);
}

void WritePictures(const PictureRequests& requests, const shell::CorridorJobResult& result, std::ostream& out,
                   std::ostream& notes) {
  // Both pointers are followed unchecked, so the result must come from a job that built its
  // corridor.
  const geo::Track& track = *result.Track;
  const geo::Corridor& corridor = *result.Corridor;
  if (!requests.Svg.empty()) {
    shell::WriteOutput({std::string(kSvgPicture), requests.Svg},
                       [&] { picture::WriteSvgPicture(requests.Svg, picture::CorridorDrawing(track, &corridor)); });
    // Reported only after the write has returned; if a later picture fails, those already named on
    // `out` have been written.
    Written(std::string(kSvgPicture), requests.Svg, out);
  }
  // Made once before the loop, so that GeoJSON and KML share one area and a failure is noted once,
  // not for each file.
  const std::optional<geo::Corridor> area = AreaForExports(requests, result, notes);
  for (const auto& [format, name] :
       {std::pair{shell::ExportFormat::GeoJson, &requests.GeoJson}, std::pair{shell::ExportFormat::Gpx, &requests.Gpx},
        std::pair{shell::ExportFormat::Kml, &requests.Kml}}) {
    if (name->empty()) continue;
    // The pointer is null when there is no area; otherwise it points into `area`, which lives
    // until the loop is over.
    shell::WriteCorridorExport(format, *name, track, corridor, area ? &*area : nullptr);
    Written(KindWhat(format), *name, out);
  }
}

}  // namespace brellum::cli
