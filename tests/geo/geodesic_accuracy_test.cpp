// Our inverse and direct solutions against GeographicLib's on 11,000 reference lines
// (tests/data/geodesic_reference.txt, made by make_geodesic_reference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "geo/ellipsoid.h"
#include "geo/geodesic.h"

namespace brellum {
namespace {

constexpr double kMetresPerDegree = 6378137 * 3.141592653589793 / 180;

struct ReferenceLine {
  char kind;  // 'S' short (1 m to 20 km), 'L' long (up to 19,000 km)
  double lat1, lon1, azi1, s12, lat2, lon2, azi2;
};

std::vector<ReferenceLine> LoadReference() {
  std::ifstream file(BRELLUM_TEST_DATA "/geodesic_reference.txt");
  std::vector<ReferenceLine> lines;
  std::string text;
  while (std::getline(file, text)) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    ReferenceLine l{};
    in >> l.kind >> l.lat1 >> l.lon1 >> l.azi1 >> l.s12 >> l.lat2 >> l.lon2 >> l.azi2;
    if (in) lines.push_back(l);
  }
  return lines;
}

// Angles compared across the 0/360 and ±180 seams.
double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// Distance between two nearby points (metres), good to a percent: enough for errors.
double Separation(double lat1, double lon1, double lat2, double lon2) {
  const double north = (lat2 - lat1) * kMetresPerDegree;
  const double east = std::remainder(lon2 - lon1, 360.0) * kMetresPerDegree * std::cos(lat1 * 3.141592653589793 / 180);
  return std::hypot(north, east);
}

struct Errors {
  double distance = 0;  // metres
  double azimuth = 0;   // metres across the line's far end
  double position = 0;  // metres
  int lines = 0;
};

TEST(GeodesicAccuracy, agrees_with_geographiclib_on_short_and_long_lines) {
  const std::vector<ReferenceLine> lines = LoadReference();
  ASSERT_EQ(lines.size(), 11000u) << "reference table missing or damaged";
  Errors shortLines, longLines;
  for (const ReferenceLine& l : lines) {
    Errors& e = l.kind == 'S' ? shortLines : longLines;
    ++e.lines;
    tGeodesic inv;
    inv.Ellipsoid = kWgs84;
    inv.P1 = {l.lat1, l.lon1, 0};
    inv.P2 = {l.lat2, l.lon2, 0};
    GeoInverse(inv);
    e.distance = std::max(e.distance, std::fabs(static_cast<double>(inv.Dist) - l.s12));
    const double azimuthRadians = AngleGap(static_cast<double>(inv.Az12), l.azi1) * 3.141592653589793 / 180;
    e.azimuth = std::max(e.azimuth, azimuthRadians * std::min(l.s12, 6378137.0));

    tGeodesic dir;
    dir.Ellipsoid = kWgs84;
    dir.P1 = {l.lat1, l.lon1, 0};
    dir.Az12 = l.azi1;
    dir.Dist = l.s12;
    GeoDirect(dir);
    e.position = std::max(e.position, Separation(l.lat2, l.lon2, static_cast<double>(dir.P2.Lat),
                                                 static_cast<double>(dir.P2.Lon)));
  }
  std::cout << "largest errors, " << shortLines.lines << " short lines: distance " << shortLines.distance
            << " m, azimuth " << shortLines.azimuth << " m, position " << shortLines.position << " m\n"
            << "largest errors, " << longLines.lines << " long lines: distance " << longLines.distance
            << " m, azimuth " << longLines.azimuth << " m, position " << longLines.position << " m\n";
  EXPECT_LT(shortLines.distance, 1e-6);
  EXPECT_LT(shortLines.azimuth, 1e-6);
  EXPECT_LT(shortLines.position, 1e-6);
  EXPECT_LT(longLines.distance, 0.2e-3);
  EXPECT_LT(longLines.azimuth, 0.2e-3);
  EXPECT_LT(longLines.position, 0.2e-3);
}

}  // namespace
}  // namespace brellum
