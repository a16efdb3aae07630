#include "shell/background_job.h"

namespace brellum {

BackgroundJob::BackgroundJob(std::function<void()> news) : news_(std::move(news)) {}

BackgroundJob::~BackgroundJob() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundJob::Start(Job job) {
  done_ = false;
  progress_ = {};
  error_ = nullptr;
  thread_ = std::thread([this, job = std::move(job)] {
    CorridorJobOutcome outcome;
    std::exception_ptr error;
    try {
      outcome = job([this](std::size_t done, std::size_t all) {
        {
          const std::lock_guard lock(mutex_);
          progress_ = {done, all};
        }
        news_();
      });
    } catch (...) {
      error = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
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

BackgroundJob::Progress BackgroundJob::LastProgress() const {
  const std::lock_guard lock(mutex_);
  return progress_;
}

CorridorJobOutcome BackgroundJob::TakeResult() {
  thread_.join();
  if (error_) std::rethrow_exception(error_);
  return std::move(outcome_);
}

std::string ProgressStatusText(const BackgroundJob::Progress& progress) {
  if (progress.all == 0) return "Reading the track";
  if (progress.done == progress.all) return "Writing the corridor";
  return "Building the corridor: " + std::to_string(progress.done) + " of " + std::to_string(progress.all) +
         " track points";
}

}  // namespace brellum
