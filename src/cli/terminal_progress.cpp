#include "cli/terminal_progress.h"

#include <algorithm>
#include <string>

namespace brellum::cli {
namespace {

// The report with its count as a whole percentage where it has a whole.
shell::JobProgressReport Shown(const shell::JobProgressReport& report) {
  if (report.all == 0) return report;
  return {report.step, report.done * 100 / report.all, 100};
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
