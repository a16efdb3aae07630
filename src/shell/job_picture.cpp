#include "shell/job_picture.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/path_text.h"

namespace brellum {

std::span<const tGeoPoint> JobTrack(const CorridorJobState& state) {
  const auto count = static_cast<std::size_t>(std::max(state.LastPointIndex + 1, 0));
  return std::span<const tGeoPoint>(state.TrackPoints).first(std::min(count, state.TrackPoints.size()));
}

std::span<const tGeoPoint> JobOutline(const CorridorJobState& state) {
  return std::span<const tGeoPoint>(state.CorridorPoints).first(OutlineLength(state.CorridorPoints));
}

CorridorDescription JobDescription(const CorridorJobChoices& choices) {
  const std::u8string source = PathFromUtf8(TrimControlChars(choices.TrackIn)).filename().u8string();
  return {choices.CorridorWidth, choices.EndShape, choices.BufferEnds, choices.Merge,
          std::string(source.begin(), source.end())};
}

CorridorDrawing JobDrawing(const CorridorJobChoices& choices, const CorridorJobState& state) {
  return CorridorDrawing(JobTrack(state), JobOutline(state), JobDescription(choices));
}

std::shared_ptr<const CorridorDrawing> PictureAfterJob(const CorridorJobOutcome& outcome,
                                                       const CorridorJobChoices& choices,
                                                       const CorridorJobState& state) {
  if (outcome.PointsRead == 0) return nullptr;
  return std::make_shared<const CorridorDrawing>(JobDrawing(choices, state));
}

}  // namespace brellum
