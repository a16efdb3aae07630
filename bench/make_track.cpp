// Writes a synthetic track of N points as an OziExplorer track file, for benchmarks
// of whole commands: make_track N FILE [road|walk|rest [SIDE]]. A road winds in 10 m
// steps; a walk and a receiver at rest (its fixes over a square of SIDE metres, 20 by
// default) are the GPS logs of gps_logs.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "gps_logs.h"
#include "platform/clock.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"

namespace {

brellum::geo::tEarthShape TrackOfKind(const char* kind, std::size_t points, double side) {
  if (std::strcmp(kind, "road") == 0) return brellum::bench::SyntheticTrack(points);
  if (std::strcmp(kind, "walk") == 0) return brellum::bench::WalkingTrack(points);
  if (std::strcmp(kind, "rest") == 0) return brellum::bench::RestingReceiver(points, side);
  throw std::invalid_argument(std::string("no track of kind '") + kind + "': use road, walk or rest");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: make_track POINTS FILE [road|walk|rest [SIDE]]\n");
    return 2;
  }
  try {
    const double side = argc == 5 ? std::strtod(argv[4], nullptr) : 20;
    if (!(side > 0)) throw std::invalid_argument(std::string("no square of side '") + argv[4] + "'");
    brellum::geo::tEarthShape track =
        TrackOfKind(argc >= 4 ? argv[3] : "road", std::strtoul(argv[1], nullptr, 10), side);
    track.push_back(brellum::geo::kTerminator);
    brellum::trackfile::WriteCorridorFile(argv[2], track, brellum::platform::RegionalSettings{},
                                          brellum::platform::SystemClock());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_track: %s\n", e.what());
    return 1;
  }
  return 0;
}
