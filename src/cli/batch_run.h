// brellum-cli over many track files (--output-dir): each input's corridor, and the
// pictures asked for, written to one folder under the input's own name ("ride.gpx"
// gives "ride-corridor.plt", "ride-corridor.svg", ...). A folder among the inputs
// stands for the track and route files directly in it, in name order, recognised by
// their content as a single input is; the other files there are passed over. Each
// file is a job of its own with one line on the output stream; a file that fails has
// its error, naming it, on the error stream, and the run goes on with the next.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line_job.h"
#include "shell/corridor_job.h"

namespace brellum::cli {

struct BatchRequest {
  std::vector<std::string> Inputs;   // files and folders, absolute, in the order given
  std::string OutputFolder;          // absolute
  std::vector<std::string> Exports;  // endings of the pictures asked for (picture_options.h)
};

// Runs a job with `choices` (their input and output names aside) for each input file.
// Returns 0 when each wrote its corridor and pictures, 1 when any failed or when the
// output folder or the inputs leave nothing to do (one message on the error stream).
int RunBatch(const BatchRequest& batch, const shell::CorridorJobChoices& choices, const CliSurroundings& around);

}  // namespace brellum::cli
