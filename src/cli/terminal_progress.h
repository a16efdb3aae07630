// How far a long corridor job has come, on a terminal: one line on the error stream,
// rewritten in place ("brellum-cli: building the corridor, 412000 of 1000000 track
// points"). A job that ends within half a second shows nothing; the line is erased
// when the job ends, so that the job's own report stands alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>

namespace brellum {

class TerminalProgress {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  explicit TerminalProgress(std::ostream& terminal, Now now = std::chrono::steady_clock::now);
  // Erases the line, if one was shown.
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // The build's progress: track points done of all. Rewrites the line when the whole
  // percentage has moved on, once the job has run for half a second.
  void Show(std::size_t done, std::size_t all);

 private:
  std::ostream& terminal_;
  Now now_;
  std::chrono::steady_clock::time_point start_;
  std::size_t shownPercent_ = 0;
  std::size_t shownLength_ = 0;  // characters on the line; 0 when nothing is shown
};

}  // namespace brellum
