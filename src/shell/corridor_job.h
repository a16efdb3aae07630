// One corridor job, the Create command: read the input track (a file of any format
// that trackfile/track_formats.h reads: all its tracks and routes, or the one selected),
// build the corridor, write it as a closed-polygon track, and ask OziExplorer to load
// it when asked to.
//
// The job ends silently (no error) when there is no input file under the name as
// typed, when the output name is empty, when no format recognises the input, and
// (without writing) when the output name has no existing folder part; the load request
// is still made in that last case. Every other failure is an error raised by a step,
// which ends the job at once; a width the method cannot serve is refused before any of
// them, and an output that is a folder or the input track itself (output_names.h)
// before the track is read.
//
// The job works on values of its own and returns them whole: nothing it makes is seen
// by anyone before it has ended, and a job that fails leaves nothing behind but what
// its error says.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "errors/errors.h"
#include "geo/corridor.h"
#include "geo/track.h"
#include "geo/work_progress.h"
#include "ozi/ozi_link.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"

namespace brellum::shell {

// The window's choices at the moment of the click.
struct CorridorJobChoices {
  std::string TrackIn;            // input name as typed (UTF-8)
  std::string TrackOut;           // output name as typed (UTF-8)
  std::string Select;             // the file's track or route to use, by number or name; "": all
  geo::CorridorChoices Corridor;  // width (0 and negative pass through), ends, extended, merged
  bool AutoLoad = false;          // "Load Trackfile in Ozi"
  std::int32_t TrackSlot = 1;     // OziExplorer track slot, 1 to 75
  bool CheckCrossing = false;     // find whether the specified outline crosses itself
};

// How a job that raised no error ended.
enum class CorridorJobEnd { Written, NoInputFile, NoOutputName, NotATrackFile, NoOutputFolder };

// What a job that raised no error did, for telling the user (job_status.h).
struct CorridorJobOutcome {
  CorridorJobEnd End = CorridorJobEnd::Written;
  std::size_t PointsRead = 0;     // track points read; 0 when the input was not read
  std::size_t PointsWritten = 0;  // outline points in the written file; 0 when none was written
  std::string InputName;          // as typed
  std::string OutputName;         // as written or asked to load: trimmed
  std::string Datum;              // the input's line 2, carried to the output; empty when not read
  bool LoadRequested = false;     // OziExplorer was asked to load OutputName
  std::int32_t TrackSlot = 1;     // into this slot
  bool OutlineCrossesItself = false;  // when asked (CheckCrossing): a specified outline's ring crosses itself
};

// How long each step took.
struct CorridorJobTimings {
  std::chrono::duration<double> Reading{}, Building{}, Writing{};
};

// Everything a job that raised no error made, as it made it.
struct CorridorJobResult {
  CorridorJobChoices Choices;  // as the job ran with them
  CorridorJobOutcome Outcome;
  std::optional<geo::Track> Track;        // none when no track was read
  std::optional<geo::Corridor> Corridor;  // none when no corridor was built
  CorridorJobTimings Timings;
};

// A job stopped on request: nothing was written, an earlier output is as it was.
class JobCancelled : public errors::Error {
 public:
  JobCancelled() : errors::Error("The job was cancelled") {}
};

// Where the job reaches OziExplorer: the link, and whether OziExplorer was found.
struct OziTarget {
  ozi::OziLink& Link;
  bool Available = false;
};

// `progress` hears each step's progress on the calling thread; `stop` cancels the job
// (JobCancelled) at the next report or step. The crossing check, when asked, runs while
// the file is written.
CorridorJobResult RunCorridorJob(const CorridorJobChoices& choices, const OziTarget& ozi,
                                 const platform::RegionalSettings& regional, const platform::Clock& clock,
                                 const geo::WorkProgress& progress = {}, std::stop_token stop = {});

}  // namespace brellum::shell
