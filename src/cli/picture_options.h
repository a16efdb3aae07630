// The pictures that brellum-cli writes besides the corridor file, when asked:
//   --picture FILE.svg   the corridor and its track as an SVG picture
//   --geojson FILE       the same as GeoJSON, for map programs and browsers
//   --gpx FILE           the same as GPX, for GPS units
//   --kml FILE           the same as KML, for Google Earth
// None may be the input track, the corridor file or another picture, nor a folder;
// the picture must end in .svg; each folder must exist before the job runs, so that a
// picture that cannot be written never costs a corridor file.
#pragma once

#include <array>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/corridor_job.h"

namespace CLI {
class App;
}

namespace brellum::cli {

// Names as given; empty when not asked for.
struct PictureRequests {
  std::string Svg;
  std::string GeoJson;
  std::string Gpx;
  std::string Kml;
};

void AddPictureOptions(CLI::App& app, PictureRequests& requests);

// The options that name one picture each, as the command line spells them.
inline constexpr std::array<std::string_view, 4> kPictureOptions{"--picture", "--geojson", "--gpx", "--kml"};

// The pictures that a batch may ask for, by the ending of the files they are written to,
// in the order of kPictureOptions.
inline constexpr std::array<std::string_view, 4> kExportEndings{"svg", "geojson", "gpx", "kml"};

// The ending of the pictures that a picture option writes: "--picture" gives "svg".
std::string_view ExportEndingOf(std::string_view pictureOption);

// The pictures with the given endings (of kExportEndings), each named `base` (a name
// without its ending) then "." and its ending.
PictureRequests PicturesNamedAfter(const std::string& base, const std::vector<std::string>& endings);

// The names of the pictures asked for, in the order they are written.
std::vector<std::string> RequestedNames(const PictureRequests& requests);

// A usage problem with the names as given (a picture not named .svg, unless it goes to
// standard output); empty when there is none.
std::string PictureNameProblem(const PictureRequests& requests);

// Raises errors::Error for a requested picture that could not be written (it names a
// folder, or its folder does not exist) or for any output of the job that would replace
// the input track, another output, or one of `batchInputs`: the files that a batch
// reads (shell/output_names.h).
void RefuseUnusableOutputs(const PictureRequests& requests, const shell::CorridorJobChoices& choices,
                           std::span<const std::string> batchInputs = {});

// Writes the requested pictures of a job that built its corridor and names each on
// `out`. For the specified outline, the GeoJSON and KML files also hold the area it
// covers, the merged corridor of the same choices; where that cannot be made, `notes`
// says so and the files hold the rest. A failure raises Error naming the picture's file
// and the cause.
void WritePictures(const PictureRequests& requests, const shell::CorridorJobResult& result, std::ostream& out,
                   std::ostream& notes);

}  // namespace brellum::cli
