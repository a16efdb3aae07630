// brellum-cli: the corridor job from the command line.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "geo/geo_types.h"
#include "ozi/ozi_link.h"
#include "shell/corridor_job.h"
#include "shell/error_box.h"

namespace {

using namespace brellum;

int Fail(const std::string& message) {
  std::fprintf(stderr, "brellum-cli: %s\n", ErrorBoxText(message).c_str());
  return 1;
}

std::size_t OutlinePoints(const tEarthShape& outline) {
  std::size_t n = 0;
  while (n < outline.size() && !IsTerminator(outline[n])) ++n;
  return n;
}

int Run(const CorridorJobChoices& choices) {
  CorridorJobState state;
  std::unique_ptr<OziLink> ozi = OpenOziLink();
  if (choices.AutoLoad) {
    state.OziAvailable = ozi->oziFindOzi() == 0;
    if (!state.OziAvailable) std::fprintf(stderr, "brellum-cli: OziExplorer NOT found. Load results manually.\n");
  }
  const CorridorJobEnd end = RunCorridorJob(choices, state, *ozi, ReadRegionalSettings(), SystemClock());
  if (state.OziAvailable) ozi->oziCloseApi();
  switch (end) {
    case CorridorJobEnd::NoInputFile: return Fail("no input file named '" + choices.TrackIn + "'");
    case CorridorJobEnd::NotATrackFile: return Fail("'" + choices.TrackIn + "' is not an OziExplorer track file");
    case CorridorJobEnd::NoOutputFolder: return Fail("the folder of '" + choices.TrackOut + "' does not exist");
    case CorridorJobEnd::Written: break;
  }
  std::printf("%d track points read, %zu outline points written to %s\n", state.LastPointIndex + 1,
              OutlinePoints(state.CorridorPoints), choices.TrackOut.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CliParse parse = ParseCommandLine(args);
  if (!parse.choices) {
    std::fputs(parse.output.c_str(), parse.exitCode == 0 ? stdout : stderr);
    return parse.exitCode;
  }
  try {
    return Run(*parse.choices);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
