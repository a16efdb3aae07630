#include "cli/terminal_progress.h"

#include <algorithm>
#include <string>

namespace brellum {
namespace {

constexpr std::chrono::milliseconds kLongJob{500};

}  // namespace

TerminalProgress::TerminalProgress(std::ostream& terminal, Now now)
    : terminal_(terminal), now_(std::move(now)), start_(now_()) {}

void TerminalProgress::Show(std::size_t done, std::size_t all) {
  if (all == 0 || now_() - start_ < kLongJob) return;
  const std::size_t percent = done * 100 / all;
  if (shownLength_ != 0 && percent == shownPercent_) return;
  const std::string line =
      "brellum-cli: building the corridor, " + std::to_string(done) + " of " + std::to_string(all) + " track points";
  // A shorter line than the last one covers the rest of it with blanks.
  terminal_ << '\r' << line << std::string(shownLength_ > line.size() ? shownLength_ - line.size() : 0, ' ')
            << std::flush;
  shownPercent_ = percent;
  shownLength_ = std::max(shownLength_, line.size());
}

TerminalProgress::~TerminalProgress() {
  if (shownLength_ != 0) terminal_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
}

}  // namespace brellum
