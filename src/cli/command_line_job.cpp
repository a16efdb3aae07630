/*
 * Runs one corridor job, showing progress on a terminal, and turns every end but Written into an
 * exception whose text callers can print through CliErrorLine.
 */
#include "cli/command_line_job.h"

#include "cli/terminal_progress.h"
#include "errors/errors.h"
#include "shell/error_box.h"
#include "shell/job_status.h"

namespace brellum::cli {

shell::CorridorJobResult RunWritingJob(const shell::CorridorJobChoices& choices, const shell::OziTarget& ozi,
                                       const CliSurroundings& around) {
  shell::CorridorJobResult result;
  {
    TerminalProgress progress(around.err);  // erased before any report
    geo::WorkProgress showProgress;
    // Otherwise the callback stays empty and the job reports no steps.
    if (around.errIsTerminal)
      showProgress = [&progress](geo::WorkStep step, std::size_t done, std::size_t all) {
        progress.Show({step, done, all});
      };
    // The callback refers to the local progress object, so it must not be called after this block.
    result = shell::RunCorridorJob(choices, ozi, around.regional, around.clock, showProgress);
  }
  if (result.Outcome.End != shell::CorridorJobEnd::Written) throw errors::Error(shell::StatusLineText(result.Outcome));
  return result;
}

std::string CliErrorLine(const std::string& message) { return "brellum-cli: " + shell::ErrorBoxText(message) + "\n"; }

}  // namespace brellum::cli
