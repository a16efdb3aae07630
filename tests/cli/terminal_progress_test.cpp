/*
 * Checks what a progress display writes to a stream, and when, under a clock that moves only when
 * a test sets it. The fixture holds the stream and the time. Each test creates the display at time
 * zero, sets a later time, sends reports and compares the text in the stream. No test has to
 * sleep, so the half-second threshold can be tried to the millisecond.
 */
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace brellum {
namespace {

using std::chrono::milliseconds;

class TerminalProgressTest : public ::testing::Test {
 protected:
  // The lambda reads elapsed at each call, so setting the field moves the time for a display that
  // already exists. It captures this, so the display must not outlive the fixture.
  cli::TerminalProgress::Now Clock() {
    return [this] { return std::chrono::steady_clock::time_point(elapsed); };
  }
  std::ostringstream terminal;
  milliseconds elapsed{0};
};

shell::JobProgressReport Building(std::size_t done, std::size_t all) { return {geo::WorkStep::Building, done, all}; }

TEST_F(TerminalProgressTest, a_short_job_shows_nothing) {
  {
    // The inner block destroys the display before the check, so anything it wrote on the way out
    // would be caught too.
    cli::TerminalProgress progress(terminal, Clock());
    elapsed = milliseconds(499);
    progress.Show(Building(500, 1000));
    progress.Show({geo::WorkStep::Writing, 1000, 1000});
  }
  EXPECT_EQ(terminal.str(), "");
}

TEST_F(TerminalProgressTest, a_long_job_rewrites_one_line_per_percent_and_erases_it) {
  const std::string first = "brellum-cli: Building the corridor: 412000 of 1000000 track points";
  const std::string second = "brellum-cli: Building the corridor: 420000 of 1000000 track points";
  {
    cli::TerminalProgress progress(terminal, Clock());
    elapsed = milliseconds(500);
    progress.Show(Building(412000, 1000000));
    EXPECT_EQ(terminal.str(), "\r" + first);
    // Percentages are cut, not rounded: 412000 and 419999 both give 41, and 420000 gives 42.
    progress.Show(Building(419999, 1000000));  // the same whole percent
    EXPECT_EQ(terminal.str(), "\r" + first);
    progress.Show(Building(420000, 1000000));
    EXPECT_EQ(terminal.str(), "\r" + first + "\r" + second);
  }
  EXPECT_EQ(terminal.str(), "\r" + first + "\r" + second + "\r" + std::string(second.size(), ' ') + "\r");
}

TEST_F(TerminalProgressTest, a_new_step_or_count_without_a_whole_is_shown_at_once) {
  // Each report after the first, at its own whole percentage or without a whole, and
  // the line that shows it (blanks covering the rest of a longer earlier line).
  struct Case {
    shell::JobProgressReport report;
    std::string shown;
  };
  // The Merging text is 7 characters shorter than the Building one. The Writing text is as long as
  // Merging, yet it needs 7 blanks too: padding reaches to the widest line so far, not just the
  // previous text.
  const std::vector<Case> cases = {
      {{geo::WorkStep::Reading, 0, 0}, "brellum-cli: Reading the track"},
      {{geo::WorkStep::Reading, 65536, 0}, "brellum-cli: Reading the track: 65536 track points"},
      {{geo::WorkStep::Reading, 65537, 0}, "brellum-cli: Reading the track: 65537 track points"},
      {Building(0, 2000), "brellum-cli: Building the corridor: 0 of 2000 track points"},
      {{geo::WorkStep::Merging, 0, 2000}, "brellum-cli: Merging the corridor: 0 of 2000 unions" + std::string(7, ' ')},
      {{geo::WorkStep::Writing, 0, 2000}, "brellum-cli: Writing the corridor: 0 of 2000 points" + std::string(7, ' ')},
  };
  cli::TerminalProgress progress(terminal, Clock());
  elapsed = milliseconds(700);
  for (const Case& c : cases) {
    // Empties only the captured text; the display still remembers how wide its line is.
    terminal.str("");
    progress.Show(c.report);
    EXPECT_EQ(terminal.str(), "\r" + c.shown) << shell::ProgressText(c.report);
  }
}

TEST_F(TerminalProgressTest, a_shorter_line_covers_the_rest_of_the_longer_one) {
  cli::TerminalProgress progress(terminal, Clock());
  elapsed = milliseconds(600);
  progress.Show(Building(200, 1000));
  terminal.str("");
  progress.Show(Building(5, 10));  // four characters shorter
  EXPECT_EQ(terminal.str(), "\rbrellum-cli: Building the corridor: 5 of 10 track points    ");
}

}  // namespace
}  // namespace brellum
