#include "shell/corridor_job.h"

#include "geo/corridor.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

// The input array is sized for a typical track; a longer file grows it.
constexpr std::size_t kTrackPointsAtStart = 9999;

}  // namespace

CorridorJobEnd RunCorridorJob(const CorridorJobChoices& choices, CorridorJobState& state, OziLink& ozi,
                              const RegionalSettings& regional, const Clock& clock) {
  state.TrackPoints.resize(kTrackPointsAtStart);
  // The name exactly as typed must name a file; reading then uses it trimmed.
  if (!FileExists(PathFromUtf8(choices.TrackIn))) return CorridorJobEnd::NoInputFile;
  if (!ReadTrackFile(TrimControlChars(choices.TrackIn), state.TrackPoints, state.LastPointIndex))
    return CorridorJobEnd::NotATrackFile;

  state.CorridorPoints = BuildCorridor(state.TrackPoints, state.LastPointIndex, choices.EndShape,
                                       choices.CorridorWidth, choices.BufferEnds);

  const std::string output = TrimControlChars(choices.TrackOut);
  const bool folderExists = DirectoryExists(PathFromUtf8(FolderPartWithSeparator(output)));
  if (folderExists) WriteCorridorFile(output, state.CorridorPoints, regional, clock);

  // OziExplorer is asked to load the name even when nothing could be written there.
  if (choices.AutoLoad && state.OziAvailable) ozi.oziLoadTRKfile(choices.TrackSlot, output);
  return folderExists ? CorridorJobEnd::Written : CorridorJobEnd::NoOutputFolder;
}

}  // namespace brellum
