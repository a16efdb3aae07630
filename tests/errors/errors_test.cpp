#include "errors/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace brellum {
namespace {

TEST(Errors, input_output_messages_by_code) {
  struct Case {
    int code;
    const char* message;
  };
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

TEST(Errors, system_causes_map_to_their_codes) {
  struct Case {
    int errnoValue;
    int code;
  };
  const Case cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {EACCES, 5},
                        {EROFS, 5},  {EISDIR, 5},  {ENOSPC, 101},     {EIO, EIO}};
  for (const Case& c : cases) EXPECT_EQ(errors::InOutErrorFromErrno(c.errnoValue).Code(), c.code) << c.errnoValue;
}

TEST(Errors, conversion_and_floating_point_messages) {
  EXPECT_STREQ(errors::ConversionError("4,5x").what(), "'4,5x' is not a valid floating point value");
  EXPECT_STREQ(errors::ConversionError("").what(), "'' is not a valid floating point value");
  EXPECT_STREQ(errors::FloatError(errors::FloatError::Kind::InvalidOperation).what(),
               "Invalid floating point operation");
  EXPECT_STREQ(errors::FloatError(errors::FloatError::Kind::DivisionByZero).what(), "Floating point division by zero");
  EXPECT_STREQ(errors::FloatError(errors::FloatError::Kind::Overflow).what(), "Floating point overflow");
}

}  // namespace
}  // namespace brellum
