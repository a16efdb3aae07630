/*
 * Checks the numbered ellipsoid lookup and the two bearing helpers, mostly by exact equality, so a
 * change in rounding fails as surely as a wrong entry. The ellipsoid tests look up entries through
 * GetGeoid and hold the flattening and squared eccentricity against the axes or fixed decimals.
 * The bearing tests run tables of whole or binary-exact degrees, which need no tolerance.
 */
#include "geo/ellipsoid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brellum {
namespace {

TEST(Ellipsoid, numbers_without_an_entry_give_wgs84) {
  const geo::tGeoid wgs84 = geo::GetGeoid(26);
  // 0 and 27 lie just outside the ends, while 20 is a gap between the entries 19 and 21. The least
  // int is written as a subtraction because 2147483648 does not fit an int, and the list needs a
  // single type.
  for (int index : {0, 20, -1, 27, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(index);
    const geo::tGeoid g = geo::GetGeoid(index);
    EXPECT_EQ(g.Name, "WGS_84");
    EXPECT_EQ(g.SemiMajor, wgs84.SemiMajor);
    EXPECT_EQ(g.SemiMinor, wgs84.SemiMinor);
    EXPECT_EQ(g.Flattening, wgs84.Flattening);
    EXPECT_EQ(g.EccSquared, wgs84.EccSquared);
  }
}

TEST(Ellipsoid, wgs84_derived_values_match_the_published_figures) {
  const geo::tGeoid g = geo::GetGeoid(26);
  EXPECT_EQ(g.SemiMajor, 6378137.0L);
  EXPECT_NEAR(static_cast<double>(1 / g.Flattening), 298.257223563, 1e-9);  // tolerance in a pure number
  // The published decimals agree with the extended values to 17 significant digits.
  EXPECT_LT(std::fabs(g.Flattening - 0.003352810664747511715L), 5e-20L);  // tolerance in a pure number
  // Compared in long double: EXPECT_NEAR would convert to double, whose steps near 0.0067 are
  // about 8.7e-19, wider than this tolerance. The actual gap is about 2.0e-19.
  EXPECT_LT(std::fabs(g.EccSquared - 0.006694379990141378911L), 2.5e-19L);
  // To the last bit, they are the correctly rounded results of the extended arithmetic
  // (computed with exact rational arithmetic from the extended axes).
  EXPECT_EQ(g.Flattening, 0.003352810664747511681363281027534739564544L);
  EXPECT_EQ(g.EccSquared, 0.006694379990141378711596419114407408024192L);
}

TEST(Ellipsoid, sphere_and_twins) {
  const geo::tGeoid sphere = geo::GetGeoid(1);
  EXPECT_EQ(sphere.Name, "Perfect Sphere");
  EXPECT_EQ(sphere.SemiMajor, 6378137.0L);
  EXPECT_EQ(sphere.SemiMinor, 6378137.0L);
  EXPECT_EQ(sphere.Flattening, 0.0L);
  EXPECT_EQ(sphere.EccSquared, 0.0L);

  // Two entries share one set of axes but must keep their own names.
  const geo::tGeoid australian = geo::GetGeoid(3), southAmerican = geo::GetGeoid(21);
  EXPECT_EQ(australian.Name, "Australian_National");
  EXPECT_EQ(southAmerican.Name, "South_American_1969");
  EXPECT_EQ(australian.SemiMajor, southAmerican.SemiMajor);
  EXPECT_EQ(australian.SemiMinor, southAmerican.SemiMinor);
  EXPECT_EQ(australian.Flattening, southAmerican.Flattening);
  EXPECT_EQ(australian.EccSquared, southAmerican.EccSquared);
}

TEST(Ellipsoid, catalogue_names_and_axes) {
  struct Case {
    int index;
    const char* name;
    long double a, b;
  };
  // The L suffix matters: a literal such as 6377563.396 rounded to double first would miss the
  // exact comparison.
  const Case cases[] = {
      {2, "Airy", 6377563.396L, 6356256.909237L},
      {6, "Clarke_1866", 6378206.4L, 6356583.799999L},
      {19, "Modified_Fischer_1960", 6378155.0L, 6356773.320483L},
      {22, "Topex_Poseidon_Pathfinder_ITRF", 6378136.3L, 6356751.6005629376L},
      {25, "WGS_72", 6378135.0L, 6356750.520016L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const geo::tGeoid g = geo::GetGeoid(c.index);
    EXPECT_EQ(g.Name, c.name);
    EXPECT_EQ(g.SemiMajor, c.a);
    EXPECT_EQ(g.SemiMinor, c.b);
    // The order of operations is part of the check; 1 - b / a may round differently in the last
    // bit.
    EXPECT_EQ(g.Flattening, (c.a - c.b) / c.a);
    const long double f = g.Flattening;
    EXPECT_EQ(g.EccSquared, 2 * f - f * f);
  }
}

TEST(Bearing, sum_folds_once_and_keeps_360) {
  struct Case {
    double b1, b2, expected;
  };
  // One turn at most is added or taken away: 700 + 100 = 800 gives 440, and -390 gives -30.
  // Exactly 360 stays, since only a sum above it folds.
  const Case cases[] = {{350, 20, 10},  {10, -20, 350},  {180, 180, 360},  {0, 0, 0},
                        {270, 90, 360}, {700, 100, 440}, {-90, -300, -30}, {359.5, 0.25, 359.75}};
  for (const Case& c : cases) {
    EXPECT_EQ(geo::BearingSum(c.b1, c.b2), c.expected) << c.b1 << " + " << c.b2;
    EXPECT_EQ(geo::BearingSum(c.b2, c.b1), c.expected) << c.b2 << " + " << c.b1;
  }
}

// Opposite bearings differ by +180 whichever comes first and wherever they lie.
TEST(Bearing, diff_is_signed_and_opposite_bearings_give_plus_180) {
  struct Case {
    double from, to, expected;
  };
  // The result is to minus from, brought above -180 and up to 180: 10 - 350 = -340 becomes 20, and
  // 271 - 90 = 181 becomes -179.
  const Case cases[] = {{350, 10, 20},  {10, 350, -20},  {0, 180, 180},   {180, 0, 180},   {90, 270, 180},
                        {270, 90, 180}, {350, 170, 180}, {170, 350, 180}, {360, 180, 180}, {180, 360, 180},
                        {90, 90, 0},    {0, 360, 0},     {360, 0, 0},     {90, 271, -179}, {271, 90, 179}};
  for (const Case& c : cases) EXPECT_EQ(geo::BearingDiff(c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

}  // namespace
}  // namespace brellum
