// The extended type of the geodesy is 80-bit on Windows too, and the process computes
// with its full 64-bit mantissa: the runtime's start-up must leave the x87 unit at
// 64-bit precision, not the 53 bits that some Windows runtimes set.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace brellum {
namespace {

static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended type");

TEST(FloatingPointWin, x87_precision_control_is_64_bit) {
  unsigned short controlWord = 0;
  __asm__ volatile("fnstcw %0" : "=m"(controlWord));
  EXPECT_EQ((controlWord >> 8) & 3, 3) << std::hex << controlWord;
}

TEST(FloatingPointWin, extended_sums_keep_the_last_mantissa_bit) {
  // 1 + 2^-63 needs all 64 bits; at 53-bit precision it would round back to 1.
  volatile long double one = 1;
  volatile long double lastBit = std::ldexp(1.0L, -63);
  EXPECT_NE(one + lastBit, one);
  EXPECT_EQ((one + lastBit) - one, lastBit);
}

}  // namespace
}  // namespace brellum
