// Our inverse and direct solutions against GeographicLib's on 11,000 reference lines
// (geodesic_reference.h): distance, both bearings of the inverse solution, and the
// point that the direct solution reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "geo/geodesic_reference.h"

namespace brellum {
namespace {

using testing::ReferenceLine;

constexpr double kPi = 3.141592653589793;
constexpr double kEquatorialRadius = 6378137;  // metres
constexpr double kMetresPerDegree = kEquatorialRadius * kPi / 180;

// Angles compared across the 0/360 and ±180 seams (degrees).
double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// An error of a bearing as the metres by which it misses the line's other end (at most
// a quarter of the way round the earth).
double BearingMiss(double bearingDegrees, double referenceDegrees, double lineMetres) {
  return AngleGap(bearingDegrees, referenceDegrees) * kPi / 180 * std::min(lineMetres, kEquatorialRadius);
}

// Distance between two nearby points (metres), good to a percent: enough for errors.
double Separation(double lat1, double lon1, double lat2, double lon2) {
  const double north = (lat2 - lat1) * kMetresPerDegree;
  const double east = std::remainder(lon2 - lon1, 360.0) * kMetresPerDegree * std::cos(lat1 * kPi / 180);
  return std::hypot(north, east);
}

// The largest errors over a set of lines, all in metres.
struct Errors {
  double distance = 0;
  double forwardBearing = 0;
  double backBearing = 0;
  double position = 0;
  int lines = 0;
};

void Measure(const ReferenceLine& l, Errors& e) {
  ++e.lines;
  geo::tGeodesic inv;
  inv.Ellipsoid = geo::kWgs84;
  inv.P1 = {l.lat1, l.lon1, 0};
  inv.P2 = {l.lat2, l.lon2, 0};
  geo::GeoInverse(inv);
  e.distance = std::max(e.distance, std::fabs(static_cast<double>(inv.Dist) - l.s12));
  e.forwardBearing = std::max(e.forwardBearing, BearingMiss(static_cast<double>(inv.Az12), l.azi1, l.s12));
  // GeographicLib gives the bearing of travel at the end point; ours looks back.
  e.backBearing = std::max(e.backBearing, BearingMiss(static_cast<double>(inv.Az21), l.azi2 + 180, l.s12));

  geo::tGeodesic dir;
  dir.Ellipsoid = geo::kWgs84;
  dir.P1 = {l.lat1, l.lon1, 0};
  dir.Az12 = l.azi1;
  dir.Dist = l.s12;
  geo::GeoDirect(dir);
  e.position = std::max(e.position,
                        Separation(l.lat2, l.lon2, static_cast<double>(dir.P2.Lat), static_cast<double>(dir.P2.Lon)));
}

void Report(const char* kind, const Errors& e) {
  std::cout << "largest errors, " << e.lines << ' ' << kind << " lines: distance " << e.distance
            << " m, forward bearing " << e.forwardBearing << " m, back bearing " << e.backBearing << " m, position "
            << e.position << " m\n";
}

void ExpectWithin(const Errors& e, double limitMetres) {
  EXPECT_LT(e.distance, limitMetres);
  EXPECT_LT(e.forwardBearing, limitMetres);
  EXPECT_LT(e.backBearing, limitMetres);
  EXPECT_LT(e.position, limitMetres);
}

TEST(GeodesicAccuracy, agrees_with_geographiclib_on_short_and_long_lines) {
  const std::vector<ReferenceLine> lines = testing::LoadReferenceTable(BRELLUM_TEST_DATA "/geodesic_reference.txt");
  ASSERT_EQ(lines.size(), 11000u) << "reference table missing or damaged";
  Errors shortLines, longLines;
  for (const ReferenceLine& l : lines) Measure(l, l.kind == 'S' ? shortLines : longLines);
  Report("short", shortLines);
  Report("long", longLines);
  ExpectWithin(shortLines, 1e-6);   // metres
  ExpectWithin(longLines, 0.2e-3);  // metres
}

}  // namespace
}  // namespace brellum
