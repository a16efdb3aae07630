#include "cli/cli_app.h"

#include <exception>

#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "platform/file_system.h"
#include "shell/corridor_job.h"
#include "shell/error_box.h"
#include "shell/job_status.h"

namespace brellum {

int RunBrellumCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, OziLink& ozi,
                  const RegionalSettings& regional, const Clock& clock, bool errIsTerminal) {
  const CliParse parse = ParseCommandLine(args);
  if (!parse.choices) {
    (parse.exitCode == 0 ? out : err) << parse.output;
    return parse.exitCode;
  }
  const CorridorJobChoices& choices = *parse.choices;
  if (const std::string problem = PictureFolderProblem(parse.pictures); !problem.empty()) {
    err << "brellum-cli: " << ErrorBoxText(problem) << '\n';
    return 1;
  }
  CorridorJobState state;
  CorridorJobOutcome outcome;
  try {
    if (choices.AutoLoad) {
      state.OziAvailable = ozi.oziFindOzi() == 0;
      if (!state.OziAvailable) err << "brellum-cli: OziExplorer NOT found. Load results manually.\n";
    }
    {
      TerminalProgress progress(err);  // erased before any report
      CorridorProgress showProgress;
      if (errIsTerminal) showProgress = [&progress](std::size_t done, std::size_t all) { progress.Show(done, all); };
      outcome = RunCorridorJob(choices, state, ozi, regional, clock, showProgress);
    }
    if (state.OziAvailable) ozi.oziCloseApi();
    // Where the window ends a job quietly, the command line fails with the cause.
    if (outcome.End != CorridorJobEnd::Written) {
      err << "brellum-cli: " << ErrorBoxText(StatusLineText(outcome)) << '\n';
      return 1;
    }
  } catch (const std::exception& e) {
    if (state.OziAvailable) ozi.oziCloseApi();
    err << "brellum-cli: " << ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  // The corridor may itself have gone to standard output; the summary must not join it.
  std::ostream& summary = IsStandardOutput(PathFromUtf8(outcome.OutputName)) ? err : out;
  summary << StatusLineText(outcome) << '\n';
  try {
    WritePictures(parse.pictures, choices, state, summary);
  } catch (const std::exception& e) {
    err << "brellum-cli: " << ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace brellum
