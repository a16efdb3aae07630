// The common case, an x87 extended value of moderate size, is done exactly in integer
// arithmetic: value = M * 2^q with the 64-bit mantissa M, so value * 10^d is the
// 88-bit integer M * 10^d shifted right by -q, rounded on the bits shifted out. What
// falls outside (very large values, infinities, NaN) goes to std::to_chars, which gives
// the same digits, only slower.
#include "trackfile/fixed_text.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace brellum::trackfile {
namespace {

static_assert(LDBL_MANT_DIG == 64 && std::endian::native == std::endian::little,
              "the exact path reads the x87 extended format");

constexpr int kMaxDecimals = 9;
constexpr std::array<std::uint32_t, kMaxDecimals + 1> kPowersOfTen{1,      10,      100,      1000,      10000,
                                                                   100000, 1000000, 10000000, 100000000, 1000000000};

// An unsigned 128-bit integer in two halves (32-bit targets have no native one).
struct Wide {
  std::uint64_t high = 0, low = 0;
};

Wide MultiplySmall(std::uint64_t a, std::uint32_t b) {
  const std::uint64_t lowProduct = (a & 0xFFFFFFFFu) * b;
  const std::uint64_t highProduct = (a >> 32) * b;
  Wide product;
  product.low = lowProduct + (highProduct << 32);
  product.high = (highProduct >> 32) + (product.low < lowProduct ? 1 : 0);
  return product;
}

bool BitSet(const Wide& n, int bit) { return ((bit >= 64 ? n.high >> (bit - 64) : n.low >> bit) & 1) != 0; }

// Any of the lowest `count` bits set (count 0 to 127).
bool LowBitsSet(const Wide& n, int count) {
  if (count == 0) return false;
  if (count < 64) return (n.low & ((std::uint64_t{1} << count) - 1)) != 0;
  return n.low != 0 || (count > 64 && (n.high & ((std::uint64_t{1} << (count - 64)) - 1)) != 0);
}

// n / 2^shift (shift 1 to 127) rounded to nearest, ties to even; false when the
// result does not fit 64 bits.
bool RoundedShift(const Wide& n, int shift, std::uint64_t& result) {
  Wide quotient;
  if (shift >= 64) {
    quotient.low = n.high >> (shift - 64);
  } else {
    quotient.low = (n.low >> shift) | (n.high << (64 - shift));
    quotient.high = n.high >> shift;
  }
  const bool roundBit = BitSet(n, shift - 1);
  const bool roundUp = roundBit && (LowBitsSet(n, shift - 1) || (quotient.low & 1) != 0);
  if (quotient.high != 0 || (roundUp && quotient.low == UINT64_MAX)) return false;
  result = quotient.low + (roundUp ? 1 : 0);
  return true;
}

struct Extended {
  bool negative;
  std::uint64_t mantissa;  // with its explicit integer bit
  int exponent;            // of the mantissa's lowest bit: value = mantissa * 2^exponent
  bool finite;
};

Extended Decompose(long double value) {
  std::uint64_t mantissa = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&mantissa, &value, sizeof mantissa);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + sizeof mantissa, sizeof signAndExponent);
  const int biased = signAndExponent & 0x7FFF;
  return {(signAndExponent & 0x8000) != 0, mantissa, (biased == 0 ? 1 : biased) - 16383 - 63, biased != 0x7FFF};
}

// value * 10^decimals rounded to an integer, when that is done exactly here.
bool ScaledInteger(const Extended& x, int decimals, std::uint64_t& scaled) {
  if (!x.finite || x.exponent > 0) return false;
  if (x.exponent < -120) {  // below 2^-56, far less than half a unit of the last decimal
    scaled = 0;
    return true;
  }
  const Wide product = MultiplySmall(x.mantissa, kPowersOfTen[decimals]);
  if (x.exponent == 0) {
    scaled = product.low;
    return product.high == 0;
  }
  return RoundedShift(product, -x.exponent, scaled);
}

void AppendPadded(std::string& out, const char* text, std::size_t length, int width) {
  if (static_cast<int>(length) < width) out.append(static_cast<std::size_t>(width) - length, ' ');
  out.append(text, length);
}

}  // namespace

void AppendFixed(std::string& out, long double value, int decimals, int width) {
  const Extended x = Decompose(value);
  std::uint64_t scaled = 0;
  if (!ScaledInteger(x, decimals, scaled)) {
    std::array<char, LDBL_MAX_10_EXP + 64> text;
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    AppendPadded(out, text.data(), static_cast<std::size_t>(result.ptr - text.data()), width);
    return;
  }
  // Digits from the right: the decimals, the point, the integer part, the sign.
  std::array<char, 32> text;
  char* first = text.data() + text.size();
  std::uint64_t whole = scaled / kPowersOfTen[decimals];
  std::uint64_t fraction = scaled % kPowersOfTen[decimals];
  for (int i = 0; i < decimals; ++i, fraction /= 10) *--first = static_cast<char>('0' + fraction % 10);
  if (decimals > 0) *--first = '.';
  do {
    *--first = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (x.negative) *--first = '-';
  AppendPadded(out, first, static_cast<std::size_t>(text.data() + text.size() - first), width);
}

}  // namespace brellum::trackfile
