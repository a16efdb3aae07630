// A corridor job on a thread of its own, so that a window keeps painting while a long
// job runs. The window starts the job, waits a moment for it (a short job ends within
// that moment and is told at once, as if it had run on the window's thread), and
// otherwise disables its controls and shows the progress until the job has ended.
//
// `news` is called on the job's thread whenever the progress moves and once when the
// job has ended; the window wakes its own thread with it (a queued call, a posted
// message) and reads Progress() or takes the result there.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "shell/corridor_job.h"

namespace brellum {

// A job that is long enough to run off the window's thread has shown nothing by then.
inline constexpr std::chrono::milliseconds kLongJob{500};

class BackgroundJob {
 public:
  using Job = std::function<CorridorJobOutcome(const CorridorProgress& progress)>;

  explicit BackgroundJob(std::function<void()> news);
  // Waits for a job that still runs.
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Starts `job` on a thread of its own; a job must not be running.
  void Start(Job job);
  // Waits up to `longest` for the job to end; true when it has ended.
  bool WaitFor(std::chrono::milliseconds longest);
  // A job has been started and its result not yet taken.
  bool Busy() const { return thread_.joinable(); }

  struct Progress {
    std::size_t done = 0, all = 0;  // track points
  };
  Progress LastProgress() const;

  // The ended job's outcome; raises the error that ended it instead.
  CorridorJobOutcome TakeResult();

 private:
  std::function<void()> news_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  Progress progress_;
  CorridorJobOutcome outcome_;
  std::exception_ptr error_;
};

// The status line while a long job runs: before the build has told anything the track
// is being read, and once the build has done all its points the corridor is being written.
std::string ProgressStatusText(const BackgroundJob::Progress& progress);

}  // namespace brellum
