// How a job's progress is shown, in the windows' status line and on the command line's
// terminal: the step and its counts in words, once the job has run long enough for a
// person to wait for it.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "geo/work_progress.h"

namespace brellum::shell {

// A job that has run this long shows its progress; a shorter one has shown nothing.
inline constexpr std::chrono::milliseconds kLongJob{500};

struct JobProgressReport {
  geo::WorkStep step = geo::WorkStep::Reading;
  std::size_t done = 0, all = 0;
  bool operator==(const JobProgressReport&) const = default;
};

// "Reading the track: 65536 track points", "Building the corridor: 412000 of 1000000
// track points", "Merging the corridor: 3 of 5 unions", "Writing the corridor: 8000 of
// 20000 points"; the step alone while it has counted nothing.
std::string ProgressText(const JobProgressReport& report);

}  // namespace brellum::shell
