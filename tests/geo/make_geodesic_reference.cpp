// Writes the table of reference geodesics to standard output:
//   make_geodesic_reference > tests/data/geodesic_reference.txt
#include <cstdio>

#include "geo/geodesic_reference_maker.h"

int main() {
  for (const brellum::testing::ReferenceLine& l : brellum::testing::MakeReferenceLines())
    std::printf("%c %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", l.kind, l.lat1, l.lon1, l.azi1, l.s12, l.lat2, l.lon2,
                l.azi2);
  return 0;
}
