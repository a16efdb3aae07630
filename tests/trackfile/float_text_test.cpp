/*
 * Checks trackfile::TryTextToFloat with tables of accepted and refused texts, with negative zeros,
 * and with random numbers measured against std::strtold. Results are compared for exact equality,
 * so a parse that is off by one unit in the last place fails. The output variables start at values
 * that the texts never stand for, which exposes a call that reports success without storing a
 * number.
 */
#include "trackfile/float_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <random>
#include <string>

namespace brellum {
namespace {

TEST(TryTextToFloat, follows_the_number_grammar) {
  const struct {
    std::string text;
    long double value;
  } numbers[] = {
      {"0", 0},
      {"52.5", 52.5L},
      {"  -4.25  ", -4.25L},
      {"+7", 7},
      {".5", 0.5L},
      {"5.", 5},
      {".", 0},
      {"-.", 0},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"25e-1", 2.5L},
      {".5e1", 5},
      {"007.50", 7.5L},
      {"-0", 0},
      {"1e-5000", 0},
      {"1e4000", 1e4000L},
      {"52.1234567", 52.1234567L},
      {"-153.1234565", -153.1234565L},
      {"0.000000000000000000000000000012345678901234567890123", 1.2345678901234567890123e-29L},
      {"123456789012345678901234567890", 123456789012345678901234567890.0L},
      {"40.781704000000000000000000000000", 40.781704L},
      {"1.5e-4940", 1.5e-4940L},  // below the smallest normal extended float
      {"1.18973149535723176502e+4932", 1.18973149535723176502e+4932L},
  };
  for (const auto& n : numbers) {
    SCOPED_TRACE(n.text);
    long double value = -1;
    ASSERT_TRUE(trackfile::TryTextToFloat(n.text, value));
    EXPECT_EQ(value, n.value);
  }
  // Overflow is refused although underflow reads as zero: 1e5000 fails here, while 1e-5000 gives 0
  // above. The output must still be -1 afterwards, so a refusal leaves the caller's variable
  // alone.
  const std::string notNumbers[] = {"",       " ",       "+",   "-",      "e5",  "1e",   "1e+",   "1.2.3",
                                    "1 2",    "\t1",     "1\t", "--1",    "1,5", "0x1A", "inf",   "nan",
                                    "1e5000", "-1e5000", "½",   "1e4933", "1d5", "١",    " 12,5 "};
  for (const auto& text : notNumbers) {
    SCOPED_TRACE(text);
    long double value = -1;
    EXPECT_FALSE(trackfile::TryTextToFloat(text, value));
    EXPECT_EQ(value, -1);
  }
}

// -0.0 == 0.0 holds, so an equality check cannot see a lost sign, but signbit can. -1e-6000
// underflows to zero and must stay negative.
TEST(TryTextToFloat, negative_zero_keeps_its_sign) {
  for (const char* text : {"-0.000", "-1e-6000"}) {
    SCOPED_TRACE(text);
    long double value = 1;
    ASSERT_TRUE(trackfile::TryTextToFloat(text, value));
    EXPECT_TRUE(std::signbit(value));
  }
}

TEST(TryTextToFloat, gives_the_correctly_rounded_extended_value) {
  // The reference is the C library's conversion of the same text in the C locale.
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    // Up to 25 digits is more than a 64-bit significand holds (about 19), so long texts force the
    // parser to round.
    const int digits = 1 + static_cast<int>(random() % 25);
    std::string text;
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    // The point may land before the first digit or after the last, as in .123 or 123.
    const std::size_t point = random() % (text.size() + 1);
    text = text.substr(0, point) + '.' + text.substr(point);
    if (random() % 3 == 0) {
      text += 'e';
      text += std::to_string(static_cast<int>(random() % 80) - 40);
    }
    SCOPED_TRACE(text);
    const long double expected = std::strtold(text.c_str(), nullptr);
    long double value = -1, negated = 1;
    ASSERT_TRUE(trackfile::TryTextToFloat(text, value));
    ASSERT_TRUE(trackfile::TryTextToFloat("-" + text, negated));
    EXPECT_EQ(value, expected);
    EXPECT_EQ(negated, -expected);
  }
}

}  // namespace
}  // namespace brellum
