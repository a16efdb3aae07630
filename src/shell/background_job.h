// A corridor job on a thread of its own, so that a window keeps painting while a long
// job runs. The window starts the job, waits a moment for it (a short job ends within
// that moment and is told at once, as if it had run on the window's thread), and
// otherwise disables its controls and shows the progress until the job has ended. The
// window may ask the job to stop (Cancel, closing the window): the job hears it through
// its stop token at its next report and ends with JobCancelled.
//
// `news` is called on the job's thread whenever the progress moves and once when the
// job has ended; the window wakes its own thread with it (a queued call, a posted
// message) and reads LastProgress() or takes the result there.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "shell/corridor_job.h"
#include "shell/job_progress.h"

namespace brellum::shell {

class BackgroundJob {
 public:
  using Job = std::function<CorridorJobResult(const geo::WorkProgress& progress, std::stop_token stop)>;

  explicit BackgroundJob(std::function<void()> news);
  // Asks a job that still runs to stop, and waits for it.
  ~BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Starts `job` on a thread of its own; a job must not be running.
  void Start(Job job);
  // Waits up to `longest` for the job to end; true when it has ended.
  bool WaitFor(std::chrono::milliseconds longest);
  // Asks the running job to stop; it ends soon after, as a job does, with JobCancelled.
  void RequestStop() { thread_.request_stop(); }
  // A job has been started and its result not yet taken.
  bool Busy() const { return thread_.joinable(); }

  JobProgressReport LastProgress() const;

  // The ended job's result; raises the error that ended it instead.
  CorridorJobResult TakeResult();

 private:
  std::function<void()> news_;
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  JobProgressReport progress_;
  std::optional<CorridorJobResult> result_;
  std::exception_ptr error_;
  // Last, so that the job stops and ends before anything it reports to goes.
  std::jthread thread_;
};

}  // namespace brellum::shell
