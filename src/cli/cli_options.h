// The command line of brellum-cli, for batch use of the corridor job:
//   brellum-cli --width WIDTH[m|km|mi|nmi|ft] [--ends flat|round|pointed|none] [--extend-ends]
//               [--merge] [--select N|NAME] [--load-slot N] [--picture FILE.svg]
//               [--geojson FILE] [--gpx FILE] [--kml FILE] INPUT OUTPUT
//   brellum-cli --width WIDTH... [--exports svg,geojson,gpx,kml] --output-dir DIR INPUT...
// The second form reads many inputs (files and folders of them) and names each output
// after its input (batch_run.h); it names no single output, so it takes no --load-slot
// and no picture's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_run.h"
#include "cli/picture_options.h"
#include "shell/corridor_job.h"

namespace brellum::cli {

// The outcome of reading the arguments: either choices to run, or an exit code with the
// text to print (help and version go to stdout with code 0, usage errors to stderr with 2).
struct CliParse {
  std::optional<shell::CorridorJobChoices> choices;
  int exitCode = 0;
  std::string output;
  PictureRequests pictures = {};           // names made absolute
  std::string note = {};                   // for stderr before the job runs: a choice that changes nothing
  std::optional<BatchRequest> batch = {};  // with --output-dir; `choices` then names no input or output
};

CliParse ParseCommandLine(const std::vector<std::string>& args);

inline constexpr std::string_view kCliSummary =
    "Builds a corridor around a track or route (OziExplorer, GPX or KML) and writes it as a closed-polygon track "
    "file.";

// The help's group of the options that serve both forms, and those of the options
// that serve one form only.
inline constexpr std::string_view kCommonGroup = "Options";
inline constexpr std::string_view kOneInputGroup = "With INPUT OUTPUT";
inline constexpr std::string_view kManyInputsGroup = "With --output-dir";

// One entry of the option table that --help prints and the manual page is made from.
struct OptionHelp {
  std::string name;   // "--width", or "INPUT" for the positional arguments
  std::string value;  // what follows the option ("METRES"); empty for a flag
  std::string description;
  std::string group;  // kCommonGroup, kOneInputGroup or kManyInputsGroup
  bool required = false;
  bool positional = false;
};

// The command line's options, in the order --help lists them.
std::vector<OptionHelp> CommandLineOptions();

}  // namespace brellum::cli
