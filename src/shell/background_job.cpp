/*
 * Runs one job at a time on its own thread and passes its progress, result or error back through
 * members that the mutex guards while the thread runs. The calls go Start, then WaitFor and
 * LastProgress as often as needed, then TakeResult, whose join makes the next Start possible.
 */
#include "shell/background_job.h"

namespace brellum::shell {

BackgroundJob::BackgroundJob(std::function<void()> news) : news_(std::move(news)) {}

void BackgroundJob::Start(Job job) {
  // These resets need no lock, because the thread that shares the members does not exist yet.
  done_ = false;
  progress_ = {};
  result_.reset();
  error_ = nullptr;
  thread_ = std::jthread([this, job = std::move(job)](std::stop_token stop) {
    std::optional<CorridorJobResult> result;
    std::exception_ptr error;
    try {
      const geo::WorkProgress progress = [this](geo::WorkStep step, std::size_t done, std::size_t all) {
        {
          const std::lock_guard lock(mutex_);
          progress_ = {step, done, all};
        }
        // Called after the lock is released, so that a callback may call LastProgress() without
        // deadlock.
        news_();
      };
      result = job(progress, std::move(stop));
    } catch (...) {
      // An exception leaving the thread's function would end the program, so it is kept for
      // TakeResult to rethrow.
      error = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      result_ = std::move(result);
      error_ = error;
      done_ = true;
    }
    ended_.notify_all();
    news_();
  });
}

bool BackgroundJob::WaitFor(std::chrono::milliseconds longest) {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, longest, [this] { return done_; });
}

JobProgressReport BackgroundJob::LastProgress() const {
  const std::lock_guard lock(mutex_);
  return progress_;
}

CorridorJobResult BackgroundJob::TakeResult() {
  thread_.join();
  if (error_) std::rethrow_exception(error_);
  return std::move(*result_);
}

}  // namespace brellum::shell
