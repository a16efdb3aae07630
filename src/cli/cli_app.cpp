#include "cli/cli_app.h"

#include <exception>
#include <optional>

#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "platform/file_system.h"
#include "shell/corridor_job.h"
#include "shell/error_box.h"
#include "shell/job_status.h"

namespace brellum::cli {

int RunBrellumCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, ozi::OziLink& link,
                  const platform::RegionalSettings& regional, const platform::Clock& clock, bool errIsTerminal) {
  const CliParse parse = ParseCommandLine(args);
  if (!parse.choices) {
    (parse.exitCode == 0 ? out : err) << parse.output;
    return parse.exitCode;
  }
  const shell::CorridorJobChoices& choices = *parse.choices;
  if (const std::string problem = PictureFolderProblem(parse.pictures); !problem.empty()) {
    err << "brellum-cli: " << shell::ErrorBoxText(problem) << '\n';
    return 1;
  }
  shell::OziTarget ozi{link};
  std::optional<shell::CorridorJobResult> result;
  try {
    if (choices.AutoLoad) {
      ozi.Available = link.oziFindOzi() == 0;
      if (!ozi.Available) err << "brellum-cli: OziExplorer NOT found. Load results manually.\n";
    }
    {
      TerminalProgress progress(err);  // erased before any report
      geo::WorkProgress showProgress;
      if (errIsTerminal)
        showProgress = [&progress](geo::WorkStep step, std::size_t done, std::size_t all) {
          progress.Show({step, done, all});
        };
      result = shell::RunCorridorJob(choices, ozi, regional, clock, showProgress);
    }
    if (ozi.Available) link.oziCloseApi();
    // Where the window ends a job quietly, the command line fails with the cause.
    if (result->Outcome.End != shell::CorridorJobEnd::Written) {
      err << "brellum-cli: " << shell::ErrorBoxText(shell::StatusLineText(result->Outcome)) << '\n';
      return 1;
    }
  } catch (const std::exception& e) {
    if (ozi.Available) link.oziCloseApi();
    err << "brellum-cli: " << shell::ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  // The corridor may itself have gone to standard output; the summary must not join it.
  std::ostream& summary = platform::IsStandardOutput(platform::PathFromUtf8(result->Outcome.OutputName)) ? err : out;
  summary << shell::StatusLineText(result->Outcome) << '\n';
  try {
    WritePictures(parse.pictures, *result, summary);
  } catch (const std::exception& e) {
    err << "brellum-cli: " << shell::ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace brellum::cli
