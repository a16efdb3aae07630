// The two geodesic problems on a catalogue ellipsoid, by T. Vincenty's solutions
// (1975), in the modified Rainsford arrangement with Helmert's elliptical terms.
//
// Arithmetic is 80-bit extended; work quantities are rounded to doubles when stored,
// as the notes in geodesic.cpp say for each. Against an exact solution the distance
// and the point reached agree to well under a micrometre on lines up to 20 km, and to
// about 0.1 mm on lines of thousands of kilometres.
//
// Both iterations are bounded. Where the last passes only alternate within rounding
// the last value is used; where they have not settled (nearly antipodal points for the
// inverse problem) a GeodesicError is raised, as it is for a direct distance beyond
// about five times round the earth, which doubles cannot resolve to the tolerance.
// Floating-point faults raise FloatError.
#pragma once

#include "errors/errors.h"
#include "geo/geo_types.h"

namespace brellum::geo {

// The iteration did not settle.
class GeodesicError : public errors::Error {
 public:
  using errors::Error::Error;
};

// Reads Ellipsoid, P1.Lat, P1.Lon, P2.Lat, P2.Lon (degrees); writes Az12 in [0, 360),
// Az21 in [0, 360] (degrees) and Dist (metres). Two equal points give Dist 0, Az12 0
// and Az21 180. Neither point may be a pole.
void GeoInverse(tGeodesic& g);

// Reads Ellipsoid, P1.Lat, P1.Lon (degrees), Az12 (degrees) and Dist (metres); writes
// P2.Lat and P2.Lon (degrees) only. The longitude is not folded into [−180, 180].
void GeoDirect(tGeodesic& g);

// The two problems on WGS 84 in the form the corridor builder uses them.
struct GeodesicLine {
  double Fwd;          // bearing at the start towards the end (degrees)
  double Back;         // bearing at the end back towards the start (degrees)
  long double Length;  // metres
};
GeodesicLine SolveLineOnWgs84(const tGeoPoint& from, const tGeoPoint& to);

// The point reached from `from` along `bearing` (degrees) over `dist` metres, Code 0.
tGeoPoint ReachOnWgs84(const tGeoPoint& from, double bearing, long double dist);

}  // namespace brellum::geo
