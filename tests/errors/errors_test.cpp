/*
 * Pins the messages and numbers of the error classes. An input/output error is made either from a
 * code or from an errno value; the latter becomes a code where one names the cause, and otherwise
 * is kept beside kSystemCause. A place and advice can then be put around the message while both
 * numbers stay as they were. Conversion and floating point errors are checked by message alone.
 */
#include "errors/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace brellum {
namespace {

TEST(Errors, input_output_messages_by_code) {
  struct Case {
    int code;
    const char* message;
  };
  // Codes without a text of their own, zero and negative ones included, fall back to "I/O error"
  // and the number.
  const Case cases[] = {{2, "File not found"},
                        {3, "Invalid filename"},
                        {4, "Too many open files"},
                        {5, "File access denied"},
                        {100, "Read beyond end of file"},
                        {101, "Disk full"},
                        {106, "Invalid numeric input"},
                        {32, "I/O error 32"},
                        {0, "I/O error 0"},
                        {-7, "I/O error -7"}};
  for (const Case& c : cases) {
    const errors::InOutError error(c.code);
    EXPECT_STREQ(error.what(), c.message);
    EXPECT_EQ(error.Code(), c.code);
  }
}

// The system's error numbers overlap the codes above (errno 5 is EIO, 4 EINTR, 101
// ENETUNREACH on Linux); only the causes that the codes name may take them.
TEST(Errors, system_causes_keep_their_own_message_unless_a_code_names_them) {
  struct Case {
    int errnoValue;
    int code;
    // A std::string rather than a pointer, because a later strerror call may overwrite the buffer
    // that an earlier one returned.
    std::string message;
  };
  const Case cases[] = {
      {ENOENT, 2, "File not found"},
      {ENOTDIR, 3, "Invalid filename"},
      {ENAMETOOLONG, 3, "Invalid filename"},
      {EMFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},
      {EROFS, 5, "File access denied"},
      {EISDIR, 5, "File access denied"},
      {ENOSPC, 101, "Disk full"},
      {EIO, errors::InOutError::kSystemCause, std::strerror(EIO)},
      {EINTR, errors::InOutError::kSystemCause, std::strerror(EINTR)},
      {ENETUNREACH, errors::InOutError::kSystemCause, std::strerror(ENETUNREACH)},
      {ENXIO, errors::InOutError::kSystemCause, std::strerror(ENXIO)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errnoValue);
    const errors::InOutError error = errors::InOutErrorFromErrno(c.errnoValue);
    EXPECT_EQ(error.Code(), c.code);
    EXPECT_EQ(error.what(), c.message);
    // The system number is kept only when no code names the cause: EIO gives EIO, while ENOENT
    // gives code 2 and a system number of 0.
    EXPECT_EQ(error.SystemNumber(), c.code == errors::InOutError::kSystemCause ? c.errnoValue : 0);
  }
}

TEST(Errors, a_placed_or_advised_error_keeps_its_cause) {
  const errors::InOutError system = errors::InOutErrorFromErrno(EIO);
  // The place goes in front with a colon and the advice behind with a semicolon. Both calls must
  // carry the code and system number along, or a caller could no longer tell the cause.
  const errors::InOutError placed = system.At("'a.plt', line 7").Advising("try again");
  EXPECT_EQ(placed.what(), "'a.plt', line 7: " + std::string(std::strerror(EIO)) + "; try again");
  EXPECT_EQ(placed.Code(), errors::InOutError::kSystemCause);
  EXPECT_EQ(placed.SystemNumber(), EIO);
  // The same holds for an error made from a code: its text follows the place and its code
  // survives.
  const errors::InOutError denied = errors::InOutError(errors::InOutError::kAccessDenied).At("'b.plt'");
  EXPECT_STREQ(denied.what(), "'b.plt': File access denied");
  EXPECT_EQ(denied.Code(), errors::InOutError::kAccessDenied);
}

TEST(Errors, conversion_and_floating_point_messages) {
  // The rejected text is quoted whole, so an empty input still shows, as a pair of quotes.
  EXPECT_STREQ(errors::ConversionError("4,5x").what(), "'4,5x' is not a valid floating point value");
  EXPECT_STREQ(errors::ConversionError("").what(), "'' is not a valid floating point value");
  EXPECT_STREQ(errors::FloatError(errors::FloatError::Kind::InvalidOperation).what(),
               "Invalid floating point operation");
  EXPECT_STREQ(errors::FloatError(errors::FloatError::Kind::DivisionByZero).what(), "Floating point division by zero");
  EXPECT_STREQ(errors::FloatError(errors::FloatError::Kind::Overflow).what(), "Floating point overflow");
}

}  // namespace
}  // namespace brellum
