/*
 * Runs a job through BackgroundJob and either tells its end at once or follows it until Hear finds
 * it ended. The flag inBackground_ marks the second case; Cancel and Finish do nothing without it.
 */
#include "shell/create_command.h"

namespace brellum::shell {

CreateCommand::CreateCommand(Window& window, std::chrono::milliseconds longJob, std::function<void()> wake)
    : window_(window), longJob_(longJob), wake_(std::move(wake)), job_([this] { WakeOnce(); }) {}

void CreateCommand::WakeOnce() {
  // The exchange returns the earlier value, so of several reports before the next Hear only the
  // first wakes the window.
  if (!wakePending_.exchange(true)) wake_();
}

void CreateCommand::Start(BackgroundJob::Job job) {
  job_.Start(std::move(job));
  if (job_.WaitFor(longJob_)) return window_.EndCreate(job_);
  inBackground_ = true;
  window_.EnableControlsForJob(false);
  window_.SetStatus(ProgressText(job_.LastProgress()));
}

void CreateCommand::Hear() {
  // Cleared before the progress is read, so news arriving meanwhile causes another wake and is not
  // lost.
  wakePending_ = false;        // news from here on wakes the window again
  if (!inBackground_) return;  // a short job, already told
  if (!job_.WaitFor(std::chrono::milliseconds(0))) return window_.SetStatus(ProgressText(job_.LastProgress()));
  inBackground_ = false;
  window_.EnableControlsForJob(true);
  window_.EndCreate(job_);
}

void CreateCommand::Cancel() {
  if (inBackground_) job_.RequestStop();
}

void CreateCommand::Finish() {
  if (!inBackground_) return;
  job_.RequestStop();
  while (!job_.WaitFor(std::chrono::hours(1))) {
  }
  Hear();
}

}  // namespace brellum::shell
