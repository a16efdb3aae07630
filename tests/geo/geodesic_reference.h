// The table of reference geodesics (tests/data/geodesic_reference.txt) that our inverse
// and direct solutions are held against: one line per geodesic, with the columns
//   kind lat1 lon1 azi1 s12 lat2 lon2 azi2
// in degrees and metres; kind is S for a short line (1 m to 20 km), L for a long one (up
// to 19,000 km). azi2 is the forward azimuth at the end point, as GeographicLib gives it.
#pragma once

#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace brellum::testing {

struct ReferenceLine {
  char kind;
  double lat1, lon1, azi1, s12, lat2, lon2, azi2;
};

inline std::vector<ReferenceLine> LoadReferenceTable(const std::string& path) {
  std::ifstream file(path);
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

}  // namespace brellum::testing
