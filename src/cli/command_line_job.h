// One corridor job as the command line runs it: its progress shown on the error stream
// when that is a terminal (terminal_progress.h), and a job that ends without writing
// (no input file, not a track file, no output folder) raised as the error its status
// line words: where the window ends such a job quietly, the command line fails.
#pragma once

#include <ostream>
#include <string>

#include "ozi/ozi_link.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"
#include "shell/corridor_job.h"

namespace brellum::cli {

// What every job of one run shares: where it reports, and the settings it writes with.
struct CliSurroundings {
  std::ostream& out;
  std::ostream& err;
  ozi::OziLink& link;
  const platform::RegionalSettings& regional;
  const platform::Clock& clock;
  bool errIsTerminal = false;
};

// The result of a job that wrote its corridor; errors::Error for any other end.
shell::CorridorJobResult RunWritingJob(const shell::CorridorJobChoices& choices, const shell::OziTarget& ozi,
                                       const CliSurroundings& around);

// The message as brellum-cli prints it on the error stream, with its line end.
std::string CliErrorLine(const std::string& message);

}  // namespace brellum::cli
