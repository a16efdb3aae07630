// One corridor job, the Create command: read the input track, build the corridor,
// write it as a closed-polygon track, and ask OziExplorer to load it when asked to.
//
// The job ends silently (no error) when there is no input file under the name as
// typed, when the input fails the header test, and (without writing) when the output
// name has no existing folder part; the load request is still made in that last case.
// Every other failure is an error raised by a step, which ends the job at once; a width
// the method cannot serve is refused before any of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "geo/corridor.h"
#include "geo/geo_types.h"
#include "ozi/ozi_link.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"

namespace brellum {

// The window's choices at the moment of the click.
struct CorridorJobChoices {
  std::int32_t TrackSlot = 1;     // OziExplorer track slot, 1 to 75
  std::int32_t EndShape = kFlat;  // EndShapeIndex; -1 when none is chosen
  std::string TrackIn;            // input name as typed (UTF-8)
  double CorridorWidth = 0;       // metres; 0 and negative pass through
  bool BufferEnds = false;        // "Apply to ends as well as sides"
  std::string TrackOut;           // output name as typed (UTF-8)
  bool AutoLoad = false;          // "Load Trackfile in Ozi"
  bool Merge = false;             // "Merge overlaps": the merged corridor instead of the outline
};

// What the job reads and leaves behind between jobs.
struct CorridorJobState {
  tEarthShape TrackPoints;
  std::int32_t LastPointIndex = 0;
  tEarthShape CorridorPoints;
  bool OziAvailable = false;
};

// How a job that raised no error ended.
enum class CorridorJobEnd { Written, NoInputFile, NotATrackFile, NoOutputFolder };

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
};

// `progress` hears how far the corridor build has come, on the calling thread.
CorridorJobOutcome RunCorridorJob(const CorridorJobChoices& choices, CorridorJobState& state, OziLink& ozi,
                                  const RegionalSettings& regional, const Clock& clock,
                                  const CorridorProgress& progress = {});

}  // namespace brellum
