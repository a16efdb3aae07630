/*
 * Holds the inverse solution (two points to a distance and two bearings) and the direct one
 * (point, bearing and distance to an end point) against published figures, values that can be
 * worked out by hand, and inputs that must raise. The tests reach both through two helpers, which
 * fill a fresh tGeodesic, solve once and return the whole record, so that untouched fields can be
 * checked along with results. Errors pass through the helpers to the test. No state is shared, so
 * the tests can run in any order.
 */
#include "geo/geodesic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geo/ellipsoid.h"

namespace brellum {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The codes 7 and 9 are markers: they differ from each other and from zero, so a solution that
// cleared, copied or swapped them would show.
geo::tGeodesic Inverse(long double lat1, long double lon1, long double lat2, long double lon2,
                       int ellipsoid = geo::kWgs84) {
  geo::tGeodesic g;
  g.Ellipsoid = ellipsoid;
  g.P1 = {lat1, lon1, 7};
  g.P2 = {lat2, lon2, 9};
  geo::GeoInverse(g);
  return g;
}

geo::tGeodesic Direct(long double lat1, long double lon1, long double az, long double dist,
                      int ellipsoid = geo::kWgs84) {
  geo::tGeodesic g;
  g.Ellipsoid = ellipsoid;
  g.P1 = {lat1, lon1, 7};
  g.Az12 = az;
  g.Dist = dist;
  // Markers in fields that the direct solution must leave alone. 123.25 is exact in binary, so it
  // can be compared for equality afterwards.
  g.Az21 = 123.25;
  g.P2.Code = 5;
  geo::GeoDirect(g);
  return g;
}

TEST(GeoInverse, reproduces_the_published_example) {
  const geo::tGeodesic g = Inverse(-37.951033417L, 144.424867889L, -37.652821139L, 143.926495528L);
  // Each tolerance is half a unit in the last decimal of the published figure.
  EXPECT_NEAR(static_cast<double>(g.Az12), 306.868159, 0.5e-6);  // tolerance in degrees
  EXPECT_NEAR(static_cast<double>(g.Az21), 127.173631, 0.5e-6);  // tolerance in degrees
  EXPECT_NEAR(static_cast<double>(g.Dist), 54972.271, 0.5e-3);   // tolerance in metres
  // The points and their codes are left as they were.
  EXPECT_EQ(g.P1.Code, 7);
  EXPECT_EQ(g.P2.Code, 9);
  EXPECT_EQ(g.P2.Lat, -37.652821139L);
}

TEST(GeoInverse, bearings_are_rounded_to_doubles) {
  const geo::tGeodesic g = Inverse(10.5L, 20.25L, 10.75L, 20.5L);
  EXPECT_EQ(g.Az12, static_cast<long double>(static_cast<double>(g.Az12)));
  EXPECT_EQ(g.Az21, static_cast<long double>(static_cast<double>(g.Az21)));
}

TEST(GeoInverse, meridians_and_equator) {
  const geo::tGeodesic north = Inverse(10, 5, 11, 5);
  EXPECT_EQ(north.Az12, 0);
  EXPECT_EQ(north.Az21, 180);

  const geo::tGeodesic south = Inverse(11, 5, 10, 5);
  EXPECT_EQ(south.Az12, 180);
  // Looking back from the end of a southward line is 180 + 180, and callers see that sum as it is.
  EXPECT_EQ(south.Az21, 360);  // not folded to 0

  const long double a = 6378137;
  const geo::tGeodesic east = Inverse(0, 10, 0, 12.5L);
  EXPECT_EQ(east.Az12, 90);
  EXPECT_EQ(east.Az21, 270);
  // Along the equator the distance is the radius times the longitude difference in radians: 2.5
  // degrees give about 278,298.73 m.
  EXPECT_NEAR(static_cast<double>(east.Dist), static_cast<double>(a * 2.5L * kPi / 180), 1e-6);  // tolerance in metres

  // The longitude difference is not folded first: 179.9 to −179.9 is the short line east.
  const geo::tGeodesic across = Inverse(0, 179.9L, 0, -179.9L);
  EXPECT_EQ(across.Az12, 90);
  // The raw difference is −359.8 degrees, whose sine and cosine are those of +0.2; the line is
  // about 22,263.90 m long.
  EXPECT_NEAR(static_cast<double>(across.Dist), static_cast<double>(a * 0.2L * kPi / 180),
              1e-6);  // tolerance in metres
}

// Ellipsoid 1 is expected to behave as a sphere of radius 6378137 m. The arc comes independently
// from the spherical law of cosines; at about 0.17 radians it is long enough for acos to stay
// accurate.
TEST(GeoInverse, sphere_distance_is_a_times_sigma) {
  const geo::tGeodesic g = Inverse(30, 40, 35, 50, 1);
  const long double phi1 = 30 * kPi / 180, phi2 = 35 * kPi / 180, dl = 10 * kPi / 180;
  const long double sigma = std::acos(std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(dl));
  EXPECT_NEAR(static_cast<double>(g.Dist), static_cast<double>(6378137 * sigma), 1e-6);  // tolerance in metres
}

// Coinciding points have no direction of their own, so this pins the convention: 0 forward and 180
// back, as for a line due north.
TEST(GeoInverse, equal_points_give_zero_distance_without_error) {
  for (long double lat : {0.0L, 45.5L, -89.0L}) {
    const geo::tGeodesic g = Inverse(lat, 12, lat, 12);
    EXPECT_EQ(g.Dist, 0);
    EXPECT_EQ(g.Az12, 0);
    EXPECT_EQ(g.Az21, 180);
  }
}

TEST(GeoInverse, nearly_antipodal_points_fail_with_a_clear_error) {
  // The point opposite (0, 0) is (0, 180); this one lies about 0.6 degrees from it, so the error
  // must cover a neighbourhood and not just the exact opposite.
  EXPECT_THROW(Inverse(0, 0, 0.5L, 179.7L), geo::GeodesicError);
  EXPECT_THROW(Inverse(0, 0, 0, 180), errors::Error);
  // This block checks only the message; that the call throws at all is established by the same
  // call above.
  try {
    Inverse(0, 0, 0.5L, 179.7L);
  } catch (const geo::GeodesicError& e) {
    EXPECT_NE(std::string(e.what()).find("nearly opposite"), std::string::npos);
  }
}

TEST(GeoInverse, non_numbers_raise_float_errors) {
  EXPECT_THROW(Inverse(NAN, 0, 1, 1), errors::FloatError);
  EXPECT_THROW(Inverse(0, 0, 1, INFINITY), errors::FloatError);
}

TEST(GeoDirect, reproduces_the_published_example) {
  const geo::tGeodesic g = Direct(-37.951033417L, 144.424867889L, 306.868159203L, 54972.271L);
  // 0.5e-9 degrees is about 0.06 mm on the ground.
  EXPECT_NEAR(static_cast<double>(g.P2.Lat), -37.652821140, 0.5e-9);  // tolerance in degrees
  EXPECT_NEAR(static_cast<double>(g.P2.Lon), 143.926495529, 0.5e-9);  // tolerance in degrees
  // Nothing else is written.
  EXPECT_EQ(g.Az21, 123.25L);
  EXPECT_EQ(g.P2.Code, 5);
  EXPECT_EQ(g.Az12, 306.868159203L);
  EXPECT_EQ(g.Dist, 54972.271L);
}

TEST(GeoDirect, edge_cases) {
  // With no distance to go, the bearing of 33 degrees must not matter.
  const geo::tGeodesic still = Direct(45, 7, 33, 0);
  EXPECT_NEAR(static_cast<double>(still.P2.Lat), 45, 1e-12);  // tolerance in degrees
  EXPECT_NEAR(static_cast<double>(still.P2.Lon), 7, 1e-12);   // tolerance in degrees

  const geo::tGeodesic east = Direct(0, 10, 90, 100000);
  EXPECT_NEAR(static_cast<double>(east.P2.Lat), 0, 1e-12);  // tolerance in degrees
  // The longitude grows by distance over radius: 100000 / 6378137 radians is about 0.8983 degrees,
  // giving 10.8983.
  EXPECT_NEAR(static_cast<double>(east.P2.Lon), static_cast<double>(10 + 100000 / 6378137.0L * 180 / kPi),
              1e-11);  // tolerance in degrees

  // The pole is about 11.17 km away, so some 18.83 km remain down the far side, or 0.1686 degrees:
  // latitude 89.8314. The longitude becomes 10 + 180 = 190 and is not folded to −170.
  const geo::tGeodesic overPole = Direct(89.9L, 10, 0, 30000);
  EXPECT_NEAR(static_cast<double>(overPole.P2.Lat), 89.8314, 1e-4);  // tolerance in degrees
  EXPECT_NEAR(static_cast<double>(overPole.P2.Lon), 190, 1e-9);      // tolerance in degrees

  const geo::tGeodesic dateLine = Direct(0, 179.9L, 90, 30000);
  // 179.9 + 0.2695, again left beyond 180.
  EXPECT_NEAR(static_cast<double>(dateLine.P2.Lon), 180.1695, 1e-4);  // tolerance in degrees

  // At a pole the bearing is measured from the meridian given as the start's longitude. From the
  // north pole the line leaves along 10 + 180 − 30 = 160, from the south pole along 10 + 30 = 40.
  const geo::tGeodesic fromPole = Direct(90, 10, 30, 100000);
  EXPECT_NEAR(static_cast<double>(fromPole.P2.Lon), 160, 1e-6);  // tolerance in degrees
  const geo::tGeodesic fromSouthPole = Direct(-90, 10, 30, 100000);
  EXPECT_NEAR(static_cast<double>(fromSouthPole.P2.Lon), 40, 1e-6);  // tolerance in degrees

  // A negative distance means travelling the other way, the same as adding 180 degrees to the
  // bearing: 45 becomes 225.
  const geo::tGeodesic backwards = Direct(20, 30, 45, -5000);
  const geo::tGeodesic opposite = Direct(20, 30, 225, 5000);
  EXPECT_NEAR(static_cast<double>(backwards.P2.Lat), static_cast<double>(opposite.P2.Lat),
              1e-12);  // tolerance in degrees
  EXPECT_NEAR(static_cast<double>(backwards.P2.Lon), static_cast<double>(opposite.P2.Lon),
              1e-12);  // tolerance in degrees
}

// The bearing fed back was rounded to a double, yet over this line of about 37 km that costs far
// less than the tolerance, which is about 0.1 µm on the ground.
TEST(GeoDirect, runs_inverse_backwards) {
  const geo::tGeodesic inv = Inverse(48.1L, 11.5L, 47.9L, 11.9L);
  const geo::tGeodesic dir = Direct(48.1L, 11.5L, inv.Az12, inv.Dist);
  EXPECT_NEAR(static_cast<double>(dir.P2.Lat), 47.9, 1e-12);  // tolerance in degrees
  EXPECT_NEAR(static_cast<double>(dir.P2.Lon), 11.9, 1e-12);  // tolerance in degrees
}

// Beyond about five times round the earth the arc cannot be held to the tolerance: the
// distance once "settled" at once and gave a point anywhere, with a 300-digit longitude.
TEST(GeoDirect, distances_doubles_cannot_resolve_raise_instead_of_wandering) {
  // The limit is bracketed between 2e8 m, about 4.99 times round the equator, and 2.1e8 m, in both
  // directions of travel.
  const struct {
    long double dist;  // metres
    bool computed;
  } cases[] = {{1.9e7L, true},   {-1.9e7L, true}, {2e8L, true},   {-2e8L, true},  {2.1e8L, false},
               {-2.1e8L, false}, {1e9L, false},   {1e20L, false}, {1e300L, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.dist));
    for (const long double bearing : {0.0L, 30.0L, 90.0L, 135.0L}) {
      if (!c.computed) {
        EXPECT_THROW(Direct(47.5L, 3.75L, bearing, c.dist), geo::GeodesicError);
        continue;
      }
      const geo::tGeodesic g = Direct(47.5L, 3.75L, bearing, c.dist);
      EXPECT_LE(std::fabs(g.P2.Lat), 90);
      // Only finiteness is asked of the longitude, since it is not folded into a fixed range.
      EXPECT_TRUE(std::isfinite(g.P2.Lon));
    }
  }
}

TEST(GeoDirect, non_numbers_raise_float_errors) {
  EXPECT_THROW(Direct(0, 0, 0, NAN), errors::FloatError);
  EXPECT_THROW(Direct(0, 0, INFINITY, 10), errors::FloatError);
}

}  // namespace
}  // namespace brellum
