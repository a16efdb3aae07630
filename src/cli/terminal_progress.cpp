#include "cli/terminal_progress.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace brellum::cli {
namespace {

// The report with its count as a whole percentage where it has a whole.
shell::JobProgressReport Shown(const shell::JobProgressReport& report) {
  if (report.all == 0) return report;
  // 64 bits: a 32-bit count times 100 wraps past 42 million points.
  return {report.step, static_cast<std::size_t>(std::uint64_t{report.done} * 100 / report.all), 100};
}

}  // namespace

TerminalProgress::TerminalProgress(std::ostream& terminal, Now now)
    : terminal_(terminal), now_(std::move(now)), start_(now_()) {}

void TerminalProgress::Show(const shell::JobProgressReport& report) {
  if (now_() - start_ < shell::kLongJob) return;
  if (shownLength_ != 0 && Shown(report) == shown_) return;
  const std::string line = "brellum-cli: " + shell::ProgressText(report);
  // A shorter line than the last one covers the rest of it with blanks.
  terminal_ << '\r' << line << std::string(shownLength_ > line.size() ? shownLength_ - line.size() : 0, ' ')
            << std::flush;
  shown_ = Shown(report);
  shownLength_ = std::max(shownLength_, line.size());
}

TerminalProgress::~TerminalProgress() {
  if (shownLength_ != 0) terminal_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
}

}  // namespace brellum::cli
