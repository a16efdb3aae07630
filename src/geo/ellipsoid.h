// The catalogue of reference ellipsoids and the bearing arithmetic.
//
// The catalogue holds 25 ellipsoids by name and axes (numbers 1 to 26, 20 left out);
// flattening and eccentricity are derived from the axes at each lookup, in 80-bit
// extended precision. WGS 84 is number 26 and the answer for every number without
// an entry. Bearings are degrees clockwise from north, folded back into range by a
// single correction.
#pragma once

#include <cstdint>
#include <string>

namespace brellum::geo {

inline constexpr std::int32_t kWgs84 = 26;

struct tGeoid {
  std::string Name;
  long double SemiMajor = 0;   // a (metres)
  long double SemiMinor = 0;   // b (metres)
  long double EccSquared = 0;  // e² = 2f − f²
  long double Flattening = 0;  // f = |a − b| / a
};

// The ellipsoid with this catalogue number; never fails.
tGeoid GetGeoid(std::int32_t index);

// What the geodesic solutions need of an ellipsoid, without building its name.
struct EllipsoidShape {
  long double SemiMajor;   // a (metres)
  long double Flattening;  // f
};
EllipsoidShape GetEllipsoidShape(std::int32_t index);

// b1 + b2 (degrees), folded once: above 360 subtract 360, then below 0 add 360.
// A sum of exactly 360 stays 360.
double BearingSum(double b1, double b2);

// to − from (degrees), folded once into (−180, 180]; positive is a turn to the right, and
// opposite bearings give +180 whichever comes first.
double BearingDiff(double from, double to);

}  // namespace brellum::geo
