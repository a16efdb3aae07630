// Writes the table of reference geodesics that geodesic_accuracy_test holds our
// solutions against: GeographicLib's direct solution on WGS 84 for a fixed, seeded set
// of lines. Short lines run 1 m to 20 km at latitudes up to ±89 degrees; long lines
// run up to 19,000 km, which keeps them well away from nearly antipodal points.
//
// Columns: kind lat1 lon1 azi1 s12 lat2 lon2 azi2 (degrees, metres), kind S or L.
#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

void WriteLines(const GeographicLib::Geodesic& wgs84, std::mt19937_64& random, char kind, int count,
                double minMetres, double maxMetres) {
  std::uniform_real_distribution<double> lat(-89, 89), lon(-180, 180), azi(0, 360), unit(0, 1);
  for (int i = 0; i < count; ++i) {
    const double lat1 = lat(random), lon1 = lon(random), azi1 = azi(random);
    // Distances spread evenly on a logarithmic scale.
    const double s12 = minMetres * std::pow(maxMetres / minMetres, unit(random));
    double lat2, lon2, azi2;
    wgs84.Direct(lat1, lon1, azi1, s12, lat2, lon2, azi2);
    std::printf("%c %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", kind, lat1, lon1, azi1, s12, lat2,
                lon2, azi2);
  }
}

}  // namespace

int main() {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  std::mt19937_64 random(20261214);
  WriteLines(wgs84, random, 'S', 10000, 1, 20e3);
  WriteLines(wgs84, random, 'L', 1000, 20e3, 19000e3);
  return 0;
}
