// Floating-point faults detected by our own code: a checked division and a test of a
// result, each raising the FloatError that the fault calls for. No traps, no signals.
#pragma once

#include <cmath>

#include "errors/errors.h"

namespace brellum::geo::detail {

// n / d, failing on a zero divisor: 0/0 is an invalid operation, x/0 a division by zero.
inline long double CheckedDivide(long double n, long double d) {
  if (d == 0) {
    throw errors::FloatError(n == 0 || std::isnan(n) ? errors::FloatError::Kind::InvalidOperation
                                                     : errors::FloatError::Kind::DivisionByZero);
  }
  return n / d;
}

// A finished value must be a number: NaN is an invalid operation, infinity an overflow.
inline long double CheckedResult(long double v) {
  if (std::isnan(v)) throw errors::FloatError(errors::FloatError::Kind::InvalidOperation);
  if (std::isinf(v)) throw errors::FloatError(errors::FloatError::Kind::Overflow);
  return v;
}

// A value rounded to a double for storing, failing where it no longer fits.
inline double StoreDouble(long double v) {
  const double d = static_cast<double>(CheckedResult(v));
  if (std::isinf(d)) throw errors::FloatError(errors::FloatError::Kind::Overflow);
  return d;
}

}  // namespace brellum::geo::detail
