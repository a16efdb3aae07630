/*
 * Checks that an error no code catches ends the program with a message and exit code 1, for a
 * standard exception, a thrown value of another type and a bare terminate.
 */
#include "shell/last_resort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>

namespace brellum {
namespace {

void ReportOnErrorStream(const std::string& message) { std::fprintf(stderr, "reported: %s\n", message.c_str()); }

// An exception that tries to leave a noexcept function makes the runtime call `std::terminate`.
void ThrowThrough(const std::function<void()>& raise) noexcept { raise(); }

TEST(LastResortDeathTest, an_error_nothing_catches_is_reported_and_exits_1) {
  struct Case {
    const char* what;
    std::function<void()> end;
    const char* reported;  // a regular expression on the error stream
  };
  const Case cases[] = {
      {"error through a noexcept function", [] { ThrowThrough([] { throw std::runtime_error("disk on fire"); }); },
       "reported: disk on fire"},
      {"not a std::exception", [] { ThrowThrough([] { throw 42; }); }, "reported: Brellum stopped on an unknown error"},
      {"terminate without an error", [] { std::terminate(); }, "reported: Brellum stopped on an internal error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The block runs in a child process, so neither the handler nor the exit reaches the test
    // program.
    EXPECT_EXIT(
        {
          shell::InstallLastResortHandler(ReportOnErrorStream);
          c.end();
        },
        ::testing::ExitedWithCode(1), c.reported);
  }
}

}  // namespace
}  // namespace brellum
