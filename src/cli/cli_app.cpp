#include "cli/cli_app.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "geo/outline_crossing.h"
#include "platform/file_system.h"
#include "shell/corridor_job.h"
#include "shell/error_box.h"
#include "shell/job_status.h"

namespace brellum::cli {
namespace {

bool AnyGoesToStandardOutput(const PictureRequests& pictures, const std::string& corridorFile) {
  for (const std::string* name : {&corridorFile, &pictures.Svg, &pictures.GeoJson, &pictures.Gpx, &pictures.Kml})
    if (!name->empty() && platform::IsStandardOutput(platform::PathFromUtf8(*name))) return true;
  return false;
}

// The specified outline crosses itself wherever the track turns more sharply than the
// width allows; a user who sees only the count cannot tell, and a GIS program refuses it.
bool OutlineCrossesItself(const shell::CorridorJobResult& result) {
  if (!result.Corridor || result.Corridor->Choices.Merged) return false;
  return std::ranges::any_of(result.Corridor->Parts,
                             [](const geo::CorridorPart& part) { return geo::CrossesItself(part.Outer); });
}

}  // namespace

int RunBrellumCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, ozi::OziLink& link,
                  const platform::RegionalSettings& regional, const platform::Clock& clock, bool errIsTerminal) {
  const CliParse parse = ParseCommandLine(args);
  if (!parse.choices) {
    (parse.exitCode == 0 ? out : err) << parse.output;
    return parse.exitCode;
  }
  const shell::CorridorJobChoices& choices = *parse.choices;
  err << parse.note;
  shell::OziTarget ozi{link};
  std::optional<shell::CorridorJobResult> result;
  try {
    RefuseUnusableOutputs(parse.pictures, choices);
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
  // A document sent to standard output stays whole: the summary goes beside it.
  std::ostream& summary = AnyGoesToStandardOutput(parse.pictures, result->Outcome.OutputName) ? err : out;
  summary << shell::StatusLineText(result->Outcome) << '\n';
  if (OutlineCrossesItself(*result))
    summary << "The corridor crosses itself where the track turns more sharply than the width allows; --merge "
               "gives one clean outline\n";
  try {
    WritePictures(parse.pictures, *result, summary, err);
  } catch (const std::exception& e) {
    err << "brellum-cli: " << shell::ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace brellum::cli
