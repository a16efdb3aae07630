// How far a long corridor job has come, on a terminal: one line on the error stream,
// rewritten in place ("brellum-cli: Building the corridor: 412000 of 1000000 track
// points", the windows' progress text). A job that ends within half a second shows
// nothing; the line is erased when the job ends, so that the job's own report stands
// alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>

#include "shell/job_progress.h"

namespace brellum::cli {

class TerminalProgress {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  explicit TerminalProgress(std::ostream& terminal, Now now = std::chrono::steady_clock::now);
  // Erases the line, if one was shown.
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Rewrites the line when the step or its whole percentage has moved on (its count,
  // where it has no whole), once the job has run for half a second.
  void Show(const shell::JobProgressReport& report);

 private:
  std::ostream& terminal_;
  Now now_;
  std::chrono::steady_clock::time_point start_;
  shell::JobProgressReport shown_;  // as far as the line shows it: the percentage in `done` where there is a whole
  std::size_t shownLength_ = 0;     // characters on the line; 0 when nothing is shown
};

}  // namespace brellum::cli
