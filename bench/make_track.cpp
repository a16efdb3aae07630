// Writes a synthetic track of N points as an OziExplorer track file, for benchmarks
// of whole commands: make_track N FILE [road|walk]. A road (the default) is steps of
// about 10 m along a winding road; a walk is a walker logged each second with 1–5 m of
// scatter (gps_logs.h).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "gps_logs.h"
#include "platform/clock.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"

int main(int argc, char** argv) {
  const std::string kind = argc == 4 ? argv[3] : "road";
  if ((argc != 3 && argc != 4) || (kind != "road" && kind != "walk")) {
    std::fprintf(stderr, "usage: make_track POINTS FILE [road|walk]\n");
    return 2;
  }
  try {
    const std::size_t points = std::strtoul(argv[1], nullptr, 10);
    brellum::geo::tEarthShape track =
        kind == "walk" ? brellum::bench::WalkingTrack(points) : brellum::bench::SyntheticTrack(points);
    track.push_back(brellum::geo::kTerminator);
    brellum::trackfile::WriteCorridorFile(argv[2], track, brellum::platform::RegionalSettings{},
                                          brellum::platform::SystemClock());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_track: %s\n", e.what());
    return 1;
  }
  return 0;
}
