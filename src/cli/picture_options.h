// The pictures that brellum-cli writes besides the corridor file, when asked:
//   --picture FILE.svg   the corridor and its track as an SVG picture
//   --geojson FILE       the same as GeoJSON, for map programs and browsers
// Neither may name the input or the corridor file, and each folder must exist before the
// job runs, so that a picture that cannot be written never costs a corridor file.
#pragma once

#include <ostream>
#include <string>

#include "shell/corridor_job.h"

namespace CLI {
class App;
}

namespace brellum::cli {

// Names as given; empty when not asked for.
struct PictureRequests {
  std::string Svg;
  std::string GeoJson;
};

void AddPictureOptions(CLI::App& app, PictureRequests& requests);

// A usage problem with the names (one that would replace the input or the corridor
// file); empty when there is none. The names must be absolute.
std::string PictureNameClash(const PictureRequests& requests, const shell::CorridorJobChoices& choices);

// Why a requested picture could not be written (its folder does not exist, or it names
// a folder); empty when each can be tried.
std::string PictureFolderProblem(const PictureRequests& requests);

// Writes the requested pictures of a job that built its corridor and names each on
// `out`. A failure raises Error naming the picture's file and the cause.
void WritePictures(const PictureRequests& requests, const shell::CorridorJobResult& result, std::ostream& out);

}  // namespace brellum::cli
