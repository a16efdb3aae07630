/*
 * Holds trackfile::AppendFixed to printf's fixed notation with a table of chosen values, random
 * values compared with std::to_chars, and a call on a string that already holds text. The first
 * two tests go through Fixed, which starts from an empty string, so the whole result can be
 * compared at once.
 */
#include "trackfile/fixed_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace brellum {
namespace {

std::string Fixed(long double value, int decimals, int width) {
  std::string text;
  trackfile::AppendFixed(text, value, decimals, width);
  return text;
}

// The width is a minimum, filled up with spaces on the left. 0.0234375 is 3/128, which binary
// holds exactly, and lies halfway between 0.023437 and 0.023438, so the even last digit wins.
TEST(AppendFixed, renders_like_printf_in_the_c_locale) {
  const struct {
    long double value;
    int decimals, width;
    const char* text;
  } cases[] = {
      {52.1234567L, 6, 11, "  52.123457"},
      {4.1234567L, 6, 11, "   4.123457"},
      {-153.123456L, 6, 11, "-153.123456"},  // fills the field
      {-1234.5678L, 6, 11, "-1234.567800"},  // longer: not cut
      {0, 6, 11, "   0.000000"},
      {-0.0L, 6, 11, "  -0.000000"},
      {-0.0000004L, 6, 11, "  -0.000000"},
      {0.0000005000001L, 6, 11, "   0.000001"},
      {0.0078125L, 6, 11, "   0.007812"},  // an exact tie goes to even
      {0.0234375L, 6, 11, "   0.023438"},
      {179.9999996L, 6, 11, " 180.000000"},
      {45366.5L, 7, 13, "45366.5000000"},
      {45366.378556134259L, 7, 13, "45366.3785561"},
      {2.5L, 0, 3, "  2"},
      {3.5L, 0, 1, "4"},
      {1e-30L, 6, 0, "0.000000"},
      {std::numeric_limits<long double>::denorm_min(), 6, 0, "0.000000"},
      {-std::numeric_limits<long double>::infinity(), 6, 11, "       -inf"},
      {1e20L, 6, 0, "100000000000000000000.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Fixed(c.value, c.decimals, c.width), c.text);
  }
}

TEST(AppendFixed, gives_the_digits_of_std_to_chars) {
  std::mt19937_64 random(5);
  // Scales 64 random bits by a power of two from 2^-150 to 2^9, so magnitudes stay below 2^73.
  for (int i = 0; i < 200000; ++i) {
    // Values over the whole range that the exact path takes, and past it.
    const long double value = std::ldexp(static_cast<long double>(random()), static_cast<int>(random() % 160) - 150) *
                              (random() % 2 ? 1 : -1);
    const int decimals = static_cast<int>(random() % 10);
    // Room for the integer digits of the largest long double plus a sign, the point and up to nine
    // decimals, so to_chars cannot run out.
    char text[LDBL_MAX_10_EXP + 64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    ASSERT_EQ(Fixed(value, decimals, 0), std::string(text, end)) << static_cast<double>(value) << " " << decimals;
  }
}

TEST(AppendFixed, appends_to_what_is_there) {
  std::string text = "a,";
  trackfile::AppendFixed(text, 1.5L, 1, 4);
  EXPECT_EQ(text, "a, 1.5");
}

}  // namespace
}  // namespace brellum
