// The Create command as both windows run it. The job starts on a thread of its own
// (background_job.h); one that ends within the window's `longJob` moment is told at once,
// as if it had run on the window's thread. A longer one disables the window's controls
// and shows its progress in the status line until it has ended, so that the window keeps
// painting and a second job cannot start meanwhile. Cancel (the window's Cancel button,
// its Esc key) asks such a job to stop; closing the window stops it too, and the window
// closes as soon as the job has stopped, which it does at its next progress report.
//
// Everything here runs on the window's thread: the job's news only wakes that thread
// (a queued call, a posted message), which then calls Hear().
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "shell/background_job.h"

namespace brellum::shell {

class CreateCommand {
 public:
  // What the window does for a Create.
  class Window {
   public:
    virtual ~Window() = default;
    virtual void SetStatus(const std::string& text) = 0;
    // false: disables every enabled control but the status line, the picture and the
    // Cancel button, which it enables and focuses; true: enables again those that it
    // disabled, disables the Cancel button and gives the focus back to Create.
    virtual void EnableControlsForJob(bool enabled) = 0;
    // Tells the ended job's outcome (MainWindowLogic::EndJob) and shows its picture.
    virtual void EndCreate(BackgroundJob& job) = 0;
  };

  // `wake` is called on the job's thread and must make the window's thread call Hear();
  // it is not called again until Hear() has run.
  CreateCommand(Window& window, std::chrono::milliseconds longJob, std::function<void()> wake);

  void Start(BackgroundJob::Job job);
  // The job's progress has moved or the job has ended.
  void Hear();
  // Asks a job running off the window's thread to stop; its end is told as any end,
  // when the window hears of it. Nothing happens when no such job runs.
  void Cancel();
  // Before the window closes: stops a job still running, waits for it to end (as it
  // soon does) and tells its end.
  void Finish();

 private:
  // Wakes the window unless a wake is still unheard: a window woken faster than it hears
  // would find its queue full of news and never find the time to paint.
  void WakeOnce();

  Window& window_;
  std::chrono::milliseconds longJob_;
  std::function<void()> wake_;
  std::atomic<bool> wakePending_ = false;
  bool inBackground_ = false;
  // Last, so that a running job ends before anything it reports to goes.
  BackgroundJob job_;
};

}  // namespace brellum::shell
