#include "cli/cli_app.h"

#include <exception>

#include "cli/cli_options.h"
#include "geo/geo_types.h"
#include "shell/corridor_job.h"
#include "shell/error_box.h"

namespace brellum {
namespace {

// The cause of a job that ended without writing, or empty when it wrote its file.
std::string SilentEndCause(CorridorJobEnd end, const CorridorJobChoices& choices) {
  switch (end) {
    case CorridorJobEnd::NoInputFile: return "no input file named '" + choices.TrackIn + "'";
    case CorridorJobEnd::NotATrackFile: return "'" + choices.TrackIn + "' is not an OziExplorer track file";
    case CorridorJobEnd::NoOutputFolder: return "the folder of '" + choices.TrackOut + "' does not exist";
    case CorridorJobEnd::Written: break;
  }
  return {};
}

}  // namespace

int RunBrellumCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, OziLink& ozi,
                  const RegionalSettings& regional, const Clock& clock) {
  const CliParse parse = ParseCommandLine(args);
  if (!parse.choices) {
    (parse.exitCode == 0 ? out : err) << parse.output;
    return parse.exitCode;
  }
  const CorridorJobChoices& choices = *parse.choices;
  CorridorJobState state;
  try {
    if (choices.AutoLoad) {
      state.OziAvailable = ozi.oziFindOzi() == 0;
      if (!state.OziAvailable) err << "brellum-cli: OziExplorer NOT found. Load results manually.\n";
    }
    const CorridorJobEnd end = RunCorridorJob(choices, state, ozi, regional, clock);
    if (state.OziAvailable) ozi.oziCloseApi();
    const std::string cause = SilentEndCause(end, choices);
    if (!cause.empty()) {
      err << "brellum-cli: " << ErrorBoxText(cause) << '\n';
      return 1;
    }
  } catch (const std::exception& e) {
    if (state.OziAvailable) ozi.oziCloseApi();
    err << "brellum-cli: " << ErrorBoxText(e.what()) << '\n';
    return 1;
  }
  out << state.LastPointIndex + 1 << " track points read, " << OutlineLength(state.CorridorPoints)
      << " outline points written to " << choices.TrackOut << '\n';
  return 0;
}

}  // namespace brellum
