// The command line of brellum-cli, for batch use of the corridor job:
//   brellum-cli --width WIDTH[m|km|mi|nmi|ft] [--ends flat|round|pointed|none] [--extend-ends]
//               [--merge] [--select N|NAME] [--load-slot N] [--picture FILE.svg]
//               [--geojson FILE] INPUT OUTPUT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/picture_options.h"
#include "shell/corridor_job.h"

namespace brellum::cli {

// The outcome of reading the arguments: either choices to run, or an exit code with the
// text to print (help and version go to stdout with code 0, usage errors to stderr with 2).
struct CliParse {
  std::optional<shell::CorridorJobChoices> choices;
  int exitCode = 0;
  std::string output;
  PictureRequests pictures = {};  // names made absolute
  std::string note = {};          // for stderr before the job runs: a choice that changes nothing
};

CliParse ParseCommandLine(const std::vector<std::string>& args);

}  // namespace brellum::cli
