#include "trackfile/float_text.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>

namespace brellum::trackfile {
namespace {

static_assert(LDBL_MANT_DIG == 64, "the exact fast path needs the 64-bit mantissa");

// Up to 19 decimal digits always fit the 64-bit mantissa exactly, and so do the powers
// of ten up to 10^27 (5^27 < 2^64): one multiplication or division of the two is then
// correctly rounded.
constexpr int kExactDigits = 19;
constexpr int kExactPowers = 27;
constexpr auto kPowersOfTen = [] {
  std::array<long double, kExactPowers + 1> powers{};
  long double power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// An exponent beyond this is out of range whatever the digits; capping it keeps the
// arithmetic on long exponent texts from overflowing.
constexpr std::int64_t kExponentCap = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number text that passed the grammar.
struct DecimalNumber {
  bool negative = false;
  std::string_view significand;  // digits and the point as written, leading zeros included
  std::uint64_t digits = 0;      // the significant digits, trailing zeros left out
  std::int64_t digitCount = 0;   // significant digits; `digits` holds them only up to 19
  std::int64_t exponent = 0;     // the value is digits * 10^exponent
};

// Splits `text` by the grammar; false when it does not follow it.
bool ParseDecimal(std::string_view text, DecimalNumber& number) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  const std::size_t significandBegin = i;
  bool sawDigit = false, sawPoint = false;
  std::int64_t pendingZeros = 0;  // zeros after the last nonzero significant digit
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !sawPoint) {
      sawPoint = true;
      continue;
    }
    if (!IsDigit(c)) break;
    sawDigit = true;
    if (sawPoint) --number.exponent;
    if (c == '0') {
      if (number.digitCount > 0) ++pendingZeros;
      continue;
    }
    number.digitCount += pendingZeros + 1;
    if (number.digitCount <= kExactDigits) {
      for (; pendingZeros > 0; --pendingZeros) number.digits *= 10;
      number.digits = number.digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    pendingZeros = 0;
  }
  if (!sawDigit && !sawPoint) return false;
  number.significand = text.substr(significandBegin, i - significandBegin);
  number.exponent += pendingZeros;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t exponentBegin = i;
    std::int64_t written = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
      if (written < kExponentCap) written = written * 10 + (text[i] - '0');
    if (i == exponentBegin) return false;
    number.exponent += negativeExponent ? -written : written;
  }
  return i == text.size();
}

// The exact value by way of the C library, for what the fast path cannot take. The
// text handed over holds digits and an exponent only, no decimal separator, so the
// process locale cannot change how it reads. (std::from_chars is not used here: some
// standard libraries convert long double through double.)
bool ConvertInFull(const DecimalNumber& number, long double& value) {
  std::string text;
  text.reserve(number.significand.size() + 16);
  for (char c : number.significand)
    if (c != '.' && (c != '0' || !text.empty())) text += c;
  while (text.back() == '0') text.pop_back();
  const std::int64_t leadingDigitExponent = number.exponent + static_cast<std::int64_t>(text.size()) - 1;
  if (leadingDigitExponent > LDBL_MAX_10_EXP) return false;  // too large for the float
  text += 'e';
  text += std::to_string(number.exponent);
  const long double magnitude = std::strtold(text.c_str(), nullptr);
  if (std::isinf(magnitude)) return false;
  value = number.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool TryTextToFloat(std::string_view text, long double& value) {
  DecimalNumber number;
  if (!ParseDecimal(text, number)) return false;
  if (number.digitCount == 0) {
    value = number.negative ? -0.0L : 0.0L;
    return true;
  }
  if (number.digitCount <= kExactDigits && number.exponent >= -kExactPowers && number.exponent <= kExactPowers) {
    const auto digits = static_cast<long double>(number.digits);
    const long double magnitude =
        number.exponent < 0 ? digits / kPowersOfTen[-number.exponent] : digits * kPowersOfTen[number.exponent];
    value = number.negative ? -magnitude : magnitude;
    return true;
  }
  return ConvertInFull(number, value);
}

}  // namespace brellum::trackfile
