#include "cli/cli_app.h"

#include <exception>
#include <optional>

#include "cli/batch_run.h"
#include "cli/cli_options.h"
#include "cli/command_line_job.h"
#include "platform/file_system.h"
#include "shell/corridor_job.h"
#include "shell/job_status.h"

namespace brellum::cli {
namespace {

bool AnyGoesToStandardOutput(const PictureRequests& pictures, const std::string& corridorFile) {
  for (const std::string* name : {&corridorFile, &pictures.Svg, &pictures.GeoJson, &pictures.Gpx, &pictures.Kml})
    if (!name->empty() && platform::IsStandardOutput(platform::PathFromUtf8(*name))) return true;
  return false;
}

// One INPUT to one OUTPUT, and the pictures named for it.
int RunOneJob(const CliParse& parse, const CliSurroundings& around) {
  shell::CorridorJobChoices choices = *parse.choices;
  // The specified outline crosses itself wherever the track turns more sharply than the
  // width allows; a user who sees only the count cannot tell, and a GIS program refuses it.
  choices.CheckCrossing = true;
  shell::OziTarget ozi{around.link};
  std::optional<shell::CorridorJobResult> result;
  try {
    RefuseUnusableOutputs(parse.pictures, choices);
    if (choices.AutoLoad) {
      ozi.Available = around.link.oziFindOzi() == 0;
      if (!ozi.Available) around.err << "brellum-cli: OziExplorer NOT found. Load results manually.\n";
    }
    result = RunWritingJob(choices, ozi, around);
    if (ozi.Available) around.link.oziCloseApi();
  } catch (const std::exception& e) {
    if (ozi.Available) around.link.oziCloseApi();
    around.err << CliErrorLine(e.what());
    return 1;
  }
  // A document sent to standard output stays whole: the summary goes beside it.
  std::ostream& summary = AnyGoesToStandardOutput(parse.pictures, result->Outcome.OutputName) ? around.err : around.out;
  summary << shell::StatusLineText(result->Outcome) << '\n';
  if (result->Outcome.OutlineCrossesItself)
    summary << "The corridor crosses itself where the track turns more sharply than the width allows; --merge "
               "gives one clean outline\n";
  try {
    WritePictures(parse.pictures, *result, summary, around.err);
  } catch (const std::exception& e) {
    around.err << CliErrorLine(e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int RunBrellumCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, ozi::OziLink& link,
                  const platform::RegionalSettings& regional, const platform::Clock& clock, bool errIsTerminal) {
  const CliParse parse = ParseCommandLine(args);
  if (!parse.choices) {
    (parse.exitCode == 0 ? out : err) << parse.output;
    return parse.exitCode;
  }
  err << parse.note;
  const CliSurroundings around{out, err, link, regional, clock, errIsTerminal};
  return parse.batch ? RunBatch(*parse.batch, *parse.choices, around) : RunOneJob(parse, around);
}

}  // namespace brellum::cli
