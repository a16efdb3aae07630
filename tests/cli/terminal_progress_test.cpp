#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace brellum {
namespace {

using std::chrono::milliseconds;

class TerminalProgressTest : public ::testing::Test {
 protected:
  TerminalProgress::Now Clock() {
    return [this] { return std::chrono::steady_clock::time_point(elapsed); };
  }
  std::ostringstream terminal;
  milliseconds elapsed{0};
};

TEST_F(TerminalProgressTest, a_short_job_shows_nothing) {
  {
    TerminalProgress progress(terminal, Clock());
    elapsed = milliseconds(499);
    progress.Show(500, 1000);
    progress.Show(1000, 1000);
  }
  EXPECT_EQ(terminal.str(), "");
}

TEST_F(TerminalProgressTest, a_long_job_rewrites_one_line_per_percent_and_erases_it) {
  const std::string first = "brellum-cli: building the corridor, 412000 of 1000000 track points";
  const std::string second = "brellum-cli: building the corridor, 420000 of 1000000 track points";
  {
    TerminalProgress progress(terminal, Clock());
    elapsed = milliseconds(500);
    progress.Show(412000, 1000000);
    EXPECT_EQ(terminal.str(), "\r" + first);
    progress.Show(419999, 1000000);  // the same whole percent
    EXPECT_EQ(terminal.str(), "\r" + first);
    progress.Show(420000, 1000000);
    EXPECT_EQ(terminal.str(), "\r" + first + "\r" + second);
  }
  EXPECT_EQ(terminal.str(), "\r" + first + "\r" + second + "\r" + std::string(first.size(), ' ') + "\r");
}

TEST_F(TerminalProgressTest, a_shorter_line_covers_the_rest_of_the_longer_one) {
  TerminalProgress progress(terminal, Clock());
  elapsed = milliseconds(600);
  progress.Show(200, 1000);
  terminal.str("");
  progress.Show(5, 10);  // four characters shorter
  EXPECT_EQ(terminal.str(), "\rbrellum-cli: building the corridor, 5 of 10 track points    ");
}

}  // namespace
}  // namespace brellum
