// Degrees and radians, in the 80-bit extended precision that the geodesy computes in,
// and as doubles for the work that needs no more (plane frames, pictures).
#pragma once

namespace brellum::geo {

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
inline constexpr long double kDegToRad = kPi / 180;
inline constexpr long double kRadToDeg = 180 / kPi;

inline constexpr double kPiDouble = static_cast<double>(kPi);
inline constexpr double kDegToRadDouble = kPiDouble / 180;

}  // namespace brellum::geo
