#include "cli/cli_app.h"

#include <exception>
#include <optional>

#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "platform/file_system.h"
#include "shell/corridor_job.h"
#include "shell/error_box.h"
#include "shell/job_status.h"

namespace brellum {

int RunBrellumCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, OziLink& link,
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
  OziTarget ozi{link};
  std::optional<CorridorJobResult> result;
  try {
    if (choices.AutoLoad) {
      ozi.Available = link.oziFindOzi() == 0;
      if (!ozi.Available) err << "brellum-cli: OziExplorer NOT found. Load results manually.\n";
    }
    {
      TerminalProgress progress(err);  // erased before any report
      WorkProgress showProgress;
      if (errIsTerminal)
        showProgress = [&progress](WorkStep step, std::size_t done, std::size_t all) {
          progress.Show({step, done, all});
        };
      result = RunCorridorJob(choices, ozi, regional, clock, showProgress);
    }
    if (ozi.Available) link.oziCloseApi();
    // Where the window ends a job quietly, the command line fails with the cause.
    if (result->Outcome.End != CorridorJobEnd::Written) {
      err << "brellum-cli: " << ErrorBoxText(StatusLineText(result->Outcome)) << '\n';
      return 1;
    }
  } catch (const std::exception& e) {
    if (ozi.Available) link.oziCloseApi();
    err << "brellum-cli: " << ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  // The corridor may itself have gone to standard output; the summary must not join it.
  std::ostream& summary = IsStandardOutput(PathFromUtf8(result->Outcome.OutputName)) ? err : out;
  summary << StatusLineText(result->Outcome) << '\n';
  try {
    WritePictures(parse.pictures, *result, summary);
  } catch (const std::exception& e) {
    err << "brellum-cli: " << ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace brellum
