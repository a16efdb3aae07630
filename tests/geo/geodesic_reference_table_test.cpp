// The committed reference table is still what GeographicLib makes here. Each quantity
// is compared with a tolerance of its own: another GeographicLib version or C library
// may move the last bits, which must not fail the test, but nothing larger than a
// tenth of what the accuracy test allows our own solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geo/geodesic_reference_maker.h"

namespace brellum::testing {
namespace {

constexpr double kAngleToleranceDegrees = 1e-12;  // about 0.1 µm on the ground
constexpr double kDistanceToleranceMetres = 1e-7;

// Angles compared across the ±180 seam.
double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(GeodesicReferenceTable, is_what_geographiclib_makes) {
  const std::vector<ReferenceLine> committed = LoadReferenceTable(BRELLUM_TEST_DATA "/geodesic_reference.txt");
  const std::vector<ReferenceLine> made = MakeReferenceLines();
  ASSERT_EQ(committed.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    const ReferenceLine &c = committed[i], &m = made[i];
    SCOPED_TRACE(::testing::Message() << "line " << i + 1);
    ASSERT_EQ(c.kind, m.kind);
    for (const auto& [was, is] : {std::pair{c.lat1, m.lat1},
                                  {c.lon1, m.lon1},
                                  {c.azi1, m.azi1},
                                  {c.lat2, m.lat2},
                                  {c.lon2, m.lon2},
                                  {c.azi2, m.azi2}})
      ASSERT_LE(AngleGap(was, is), kAngleToleranceDegrees) << was << " is now " << is << " (degrees)";
    ASSERT_NEAR(c.s12, m.s12, kDistanceToleranceMetres) << "s12 (metres)";
  }
}

}  // namespace
}  // namespace brellum::testing
