// An 80-bit extended value stored in exactly its ten bytes (64-bit significand, then
// sign and 15-bit exponent, little-endian as x86 keeps them), without the padding of
// six bytes (x86-64) or two (i686) that a `long double` carries in memory. Points of
// tracks and outlines hold their coordinates in it, so a point takes 28 bytes, and a
// track of millions of points and its outline fit the memory and the 32-bit address
// space. It reads and writes as a `long double`; the value is kept bit for bit.
#pragma once

#include <array>
#include <bit>
#include <cfloat>

namespace brellum::geo {

static_assert(LDBL_MANT_DIG == 64, "Brellum's geodesy needs the 80-bit extended long double");

class Extended80 {
 public:
  // Implicit both ways, so that a coordinate is used as the long double it is.
  constexpr Extended80(long double value = 0) {
    const Parts parts = std::bit_cast<Parts>(value);
    significand_ = parts.significand;
    signExponent_ = parts.signExponent;
  }
  constexpr operator long double() const { return std::bit_cast<long double>(Parts{significand_, signExponent_, {}}); }
  constexpr Extended80& operator+=(long double x) { return *this = *this + x; }
  constexpr Extended80& operator-=(long double x) { return *this = *this - x; }

 private:
  // A long double in memory: the ten bytes of the value, then padding.
  struct Parts {
    std::array<unsigned char, 8> significand;
    std::array<unsigned char, 2> signExponent;
    std::array<unsigned char, sizeof(long double) - 10> padding;
  };

  std::array<unsigned char, 8> significand_;
  std::array<unsigned char, 2> signExponent_;
};

static_assert(sizeof(Extended80) == 10 && alignof(Extended80) == 1);

}  // namespace brellum::geo
