// How far computing on WGS 84 moves a corridor point of a track given in another datum.
//
// Brellum keeps a track's coordinates and datum line as they are and computes on WGS 84.
// For a track in European 1950 (International 1924 ellipsoid) this compares, with
// GeographicLib, a corridor side point made as Brellum makes it (segment bearing by
// the inverse solution, then the direct solution at a right angle over the width) on
// WGS 84 with the same point made on International 1924, for latitudes 34 to 72 degrees,
// bearings every 2.5 degrees and segments of 10 m to 10 km. Prints the largest
// distance between the two, per width: datum_effect
#include <GeographicLib/Geodesic.hpp>

#include <cstdio>
#include <initializer_list>

int main() {
  const GeographicLib::Geodesic wgs84(6378137, 1 / 298.257223563);
  const GeographicLib::Geodesic international1924(6378388, 1 / 297.0);
  constexpr double kLongitude = 10;
  for (const double width : {20.0, 100.0, 1000.0, 10000.0}) {
    double largest = 0;  // metres
    for (const double segment : {10.0, 100.0, 1000.0, 10000.0})
      for (double latitude = 34; latitude <= 72; latitude += 1)
        for (double bearing = 0; bearing < 360; bearing += 2.5) {
          double endLat, endLon, unused;
          international1924.Direct(latitude, kLongitude, bearing, segment, endLat, endLon);
          double onWgs84, onOwn;
          wgs84.Inverse(latitude, kLongitude, endLat, endLon, unused, onWgs84, unused);
          international1924.Inverse(latitude, kLongitude, endLat, endLon, unused, onOwn, unused);
          double wLat, wLon, oLat, oLon, apart;
          wgs84.Direct(latitude, kLongitude, onWgs84 + 90, width, wLat, wLon);
          international1924.Direct(latitude, kLongitude, onOwn + 90, width, oLat, oLon);
          international1924.Inverse(wLat, wLon, oLat, oLon, apart);
          if (apart > largest) largest = apart;
        }
    std::printf("width %6.0f m: corridor point moved by at most %.4f m (%.1f mm per 100 m of width)\n", width, largest,
                largest / width * 1e5);
  }
  return 0;
}
