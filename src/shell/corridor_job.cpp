/*
 * Runs one corridor job from the names as typed to the written file and the load request.
 * RunCorridorJob fills a single CorridorJobResult step by step: reading sets Track, building sets
 * Corridor, and an early return leaves the later members empty, with End telling why. JobProgress
 * sits between the steps and the caller's listener, so that a stop request surfaces as
 * JobCancelled out of the step that is reporting. StepTimer records how long each step took.
 */
#include "shell/corridor_job.h"

#include <algorithm>
#include <functional>
#include <future>

#include "geo/corridor_outline.h"
#include "geo/merged_corridor.h"
#include "geo/outline_crossing.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "shell/output_names.h"
#include "trackfile/track_file.h"
#include "trackfile/track_formats.h"

namespace brellum::shell {
namespace {

using Seconds = std::chrono::duration<double>;

// Times a step into `spent`.
class StepTimer {
 public:
  explicit StepTimer(Seconds& spent) : spent_(spent), start_(std::chrono::steady_clock::now()) {}
  // The time is stored on leaving the scope, also when the step throws, so the duration referred
  // to must outlive the timer.
  ~StepTimer() { spent_ = std::chrono::steady_clock::now() - start_; }
  StepTimer(const StepTimer&) = delete;
  StepTimer& operator=(const StepTimer&) = delete;

 private:
  Seconds& spent_;
  std::chrono::steady_clock::time_point start_;
};

// Progress that stops the job when asked to at every report.
class JobProgress {
 public:
  // The listener is kept by reference and must outlive this object; the stop token is its own.
  JobProgress(const geo::WorkProgress& listener, std::stop_token stop) : listener_(listener), stop_(std::move(stop)) {}

  void Check() const {
    if (stop_.stop_requested()) throw JobCancelled();
  }
  geo::WorkProgress Listener() const {
    // The lambda captures this, so the JobProgress must outlive a listener taken from it. The stop
    // is checked before the report is passed on: a cancelled job raises JobCancelled instead of
    // telling the caller another count.
    return [this](geo::WorkStep step, std::size_t done, std::size_t all) {
      Check();
      if (listener_) listener_(step, done, all);
    };
  }
  geo::StepProgress Of(geo::WorkStep step) const { return geo::ProgressOfStep(Listener(), step); }

 private:
  const geo::WorkProgress& listener_;
  std::stop_token stop_;
};

geo::Corridor BuildCorridorOf(const geo::Track& track, const geo::CorridorChoices& choices,
                              const JobProgress& progress) {
  if (choices.Merged) return geo::BuildMergedCorridor(track, choices, progress.Listener());
  geo::CorridorBuildOptions build;
  build.progress = progress.Of(geo::WorkStep::Building);
  return geo::BuildOutline(track.Points, choices, build);
}

// The same, naming the track's file when it has too few points for a corridor.
geo::Corridor BuildCorridorOfFile(const std::string& name, const geo::Track& track, const geo::CorridorChoices& choices,
                                  const JobProgress& progress) {
  try {
    return BuildCorridorOf(track, choices, progress);
  } catch (const geo::TrackShapeError& error) {
    // Raised again as the same type, so a caller that catches TrackShapeError still does, now with
    // the file's name in front.
    throw geo::TrackShapeError("'" + name + "': " + error.what());
  }
}

bool OutlineCrossesItself(const geo::Corridor& corridor) {
  // Only the outer rings are tested, and the first one that crosses itself ends the search.
  return std::ranges::any_of(corridor.Parts, [](const geo::CorridorPart& part) { return geo::CrossesItself(part.Outer); });
}

// The tracks of the file, or the one selected; nothing when no format recognises it.
std::optional<geo::Track> ReadSelectedTrack(const std::string& name, const std::string& selection,
                                            const geo::StepProgress& progress) {
  std::optional<trackfile::FileTracks> file = trackfile::ReadFileTracks(name, progress);
  if (!file) return std::nullopt;
  if (selection.empty()) return std::move(file->Track);
  return trackfile::SelectedTrack(*file, selection);
}

}  // namespace

CorridorJobResult RunCorridorJob(const CorridorJobChoices& choices, const OziTarget& ozi,
                                 const platform::RegionalSettings& regional, const platform::Clock& clock,
                                 const geo::WorkProgress& progress, std::stop_token stop) {
  // This comes ahead even of the file checks, so a width that cannot be served is an error
  // although the input file may be missing too.
  geo::RefuseUnservableWidth(choices.Corridor.Width);
  const JobProgress job(progress, std::move(stop));
  CorridorJobResult result;
  result.Choices = choices;
  CorridorJobOutcome& outcome = result.Outcome;
  outcome.InputName = choices.TrackIn;
  outcome.TrackSlot = choices.TrackSlot;
  // The name exactly as typed must name a file; reading then uses it trimmed.
  if (!platform::FileExists(platform::PathFromUtf8(choices.TrackIn))) {
    // OutputName is still empty at this point and both counts are 0.
    outcome.End = CorridorJobEnd::NoInputFile;
    return result;
  }
  const std::string inputName = platform::TrimControlChars(choices.TrackIn);
  outcome.OutputName = platform::TrimControlChars(choices.TrackOut);
  if (outcome.OutputName.empty()) {
    outcome.End = CorridorJobEnd::NoOutputName;
    return result;
  }
  // Refused before any work: the track, and what the user can do, stay as they were.
  const NamedFile output{"corridor file", outcome.OutputName};
  RefuseFolderAsOutput(output);
  RefuseOutputsThatReplace({"input track", inputName}, std::span(&output, 1));
  {
    job.Check();
    const StepTimer timer(result.Timings.Reading);
    result.Track = ReadSelectedTrack(inputName, choices.Select, job.Of(geo::WorkStep::Reading));
  }
  if (!result.Track) {
    outcome.End = CorridorJobEnd::NotATrackFile;
    return result;
  }
  outcome.PointsRead = result.Track->Points.size();
  outcome.Datum = result.Track->Datum;
  {
    job.Check();
    const StepTimer timer(result.Timings.Building);
    result.Corridor = BuildCorridorOfFile(inputName, *result.Track, choices.Corridor, job);
  }

  // A stop requested after the last building report is still honoured here, before the crossing
  // check and the writer start.
  job.Check();
  std::future<bool> crossing;
  if (choices.CheckCrossing && !choices.Corridor.Merged) {
    // The check's threads leave interruptions to the writer's, which removes its file.
    const platform::EndingSignalsHeldBack heldBack;
    // With both policies allowed, the library may run the check on a thread or defer it to get()
    // below. The check refers to result.Corridor, which must stay unchanged until then. The future
    // is declared after result and so is destroyed first: if writing throws, it waits for a check
    // running on a thread before the corridor goes.
    crossing = std::async(std::launch::async | std::launch::deferred, OutlineCrossesItself, std::cref(*result.Corridor));
  }
  if (platform::DirectoryExists(platform::PathFromUtf8(platform::FolderPartWithSeparator(outcome.OutputName)))) {
    // The timer ends with this block, so waiting for the crossing check does not count as writing
    // time.
    const StepTimer timer(result.Timings.Writing);
    outcome.PointsWritten = trackfile::WriteCorridor(outcome.OutputName, *result.Corridor, outcome.Datum, regional,
                                                     clock, job.Of(geo::WorkStep::Writing));
  } else {
    outcome.End = CorridorJobEnd::NoOutputFolder;
  }
  // The future is not valid when no check was started, and the outcome then keeps its default,
  // false. Otherwise get() waits for the answer and raises again what the check raised.
  if (crossing.valid()) outcome.OutlineCrossesItself = crossing.get();

  // OziExplorer is asked to load the name even when nothing could be written there.
  outcome.LoadRequested = choices.AutoLoad && ozi.Available;
  if (outcome.LoadRequested) ozi.Link.oziLoadTRKfile(choices.TrackSlot, outcome.OutputName);
  return result;
}

}  // namespace brellum::shell
