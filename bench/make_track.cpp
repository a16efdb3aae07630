// Writes a synthetic track of N points as an OziExplorer track file, for benchmarks
// of whole commands: make_track N FILE
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/clock.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_track POINTS FILE\n");
    return 2;
  }
  try {
    brellum::geo::tEarthShape track = brellum::bench::SyntheticTrack(std::strtoul(argv[1], nullptr, 10));
    track.push_back(brellum::geo::kTerminator);
    brellum::trackfile::WriteCorridorFile(argv[2], track, brellum::platform::RegionalSettings{},
                                          brellum::platform::SystemClock());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_track: %s\n", e.what());
    return 1;
  }
  return 0;
}
