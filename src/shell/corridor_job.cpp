#include "shell/corridor_job.h"

#include "geo/corridor.h"
#include "geo/merged_corridor.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

// The input array is sized for a typical track; a longer file grows it.
constexpr std::size_t kTrackPointsAtStart = 9999;

}  // namespace

CorridorJobOutcome RunCorridorJob(const CorridorJobChoices& choices, CorridorJobState& state, OziLink& ozi,
                                  const RegionalSettings& regional, const Clock& clock,
                                  const CorridorProgress& progress) {
  RefuseUnservableWidth(choices.CorridorWidth);
  CorridorJobOutcome outcome;
  outcome.InputName = choices.TrackIn;
  outcome.TrackSlot = choices.TrackSlot;
  state.TrackPoints.resize(kTrackPointsAtStart);
  // The name exactly as typed must name a file; reading then uses it trimmed.
  if (!FileExists(PathFromUtf8(choices.TrackIn))) {
    outcome.End = CorridorJobEnd::NoInputFile;
    return outcome;
  }
  if (!ReadTrackFile(TrimControlChars(choices.TrackIn), state.TrackPoints, state.LastPointIndex, outcome.Datum)) {
    outcome.End = CorridorJobEnd::NotATrackFile;
    return outcome;
  }
  outcome.PointsRead = static_cast<std::size_t>(state.LastPointIndex + 1);

  if (choices.Merge) {
    state.CorridorPoints = BuildMergedCorridor(state.TrackPoints, state.LastPointIndex, choices.EndShape,
                                               choices.CorridorWidth, choices.BufferEnds, progress);
  } else {
    CorridorBuildOptions build;
    build.progress = progress;
    state.CorridorPoints = BuildCorridor(state.TrackPoints, state.LastPointIndex, choices.EndShape,
                                         choices.CorridorWidth, choices.BufferEnds, build);
  }

  outcome.OutputName = TrimControlChars(choices.TrackOut);
  if (DirectoryExists(PathFromUtf8(FolderPartWithSeparator(outcome.OutputName)))) {
    WriteCorridorFile(outcome.OutputName, state.CorridorPoints, regional, clock, outcome.Datum);
    outcome.PointsWritten = OutlineLength(state.CorridorPoints);
  } else {
    outcome.End = CorridorJobEnd::NoOutputFolder;
  }

  // OziExplorer is asked to load the name even when nothing could be written there.
  outcome.LoadRequested = choices.AutoLoad && state.OziAvailable;
  if (outcome.LoadRequested) ozi.oziLoadTRKfile(choices.TrackSlot, outcome.OutputName);
  return outcome;
}

}  // namespace brellum
