// The plain records that the geodesy module, the track files and the corridor job
// pass between them: points, point arrays ending in a terminator, and the geodesic
// record through which the inverse and direct solutions take and return values.
//
// `long double` is the 80-bit extended type (64-bit mantissa on x86 GCC and
// MinGW-w64); record fields that are extended stay extended, work quantities are
// rounded to `double` when stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo/extended80.h"
#include "geo/unaligned.h"

namespace brellum::geo {

// One track or outline point (degrees, north and east positive). Code is 0 for an
// ordinary point and 1 for the first point of a new track segment. The record is
// packed to 28 bytes: a million-point track and its outline are hundreds of
// megabytes, and every byte of a point counts several times over. Its fields are kept
// without alignment, so that each can be bound by reference wherever it lies.
struct tGeoPoint {
  Extended80 Lat = 0;
  Extended80 Lon = 0;
  Unaligned<double> Code = 0;
};
static_assert(sizeof(tGeoPoint) == 28 && alignof(tGeoPoint) == 1);

inline bool operator==(const tGeoPoint& a, const tGeoPoint& b) {
  return a.Lat == b.Lat && a.Lon == b.Lon && a.Code == b.Code;
}

// A point array. An outline ends with the terminator point; readers stop at the first
// point whose Lat is -999.
using tEarthShape = std::vector<tGeoPoint>;

inline constexpr long double kTerminatorLat = -999;
inline constexpr tGeoPoint kTerminator{kTerminatorLat, -999, 0};

inline bool IsTerminator(const tGeoPoint& p) { return p.Lat == kTerminatorLat; }

// The number of outline points before the first terminator (all of them without one).
inline std::size_t OutlineLength(const tEarthShape& outline) {
  std::size_t count = 0;
  while (count < outline.size() && !IsTerminator(outline[count])) ++count;
  return count;
}

// End shape of a corridor: the item index of the end shape choice.
enum EndShapeIndex : std::int32_t { kNoEndShape = -1, kFlat = 0, kRound = 1, kPointed = 2 };

// Values in and out of the geodesic solutions. Ellipsoid is a catalogue number,
// bearings are degrees clockwise from north, Dist is metres.
struct tGeodesic {
  std::int32_t Ellipsoid = 0;
  tGeoPoint P1;
  long double Az12 = 0;  // bearing at P1 towards P2
  long double Az21 = 0;  // bearing at P2 back towards P1
  long double Dist = 0;
  tGeoPoint P2;
};

}  // namespace brellum::geo
