// Vincenty's inverse and direct solutions.
//
// Notation (radians unless marked):
//   φ, λ     latitude and longitude; L = λ2 − λ1 the longitude difference
//   r        1 − f;  tN = r·tan φN, the tangent of the reduced latitude UN
//   c1, s1   cos U1, sin U1;  c2 cos U2;  k = c1·c2;  q = c1·sin U2;  p = sin U1·sin U2
//   λ        longitude difference on the auxiliary sphere (inverse iteration)
//   σ        arc length on the auxiliary sphere;  sσ, cσ its sine and cosine
//   sα       sine of the azimuth α where the geodesic crosses the equator;  c2α = cos² α
//   m        cos 2σm, σm being the arc from the equator crossing to the line's midpoint
//   e        2m² − 1
//   A, D     series terms of the distance (D = −B in the usual notation)
//   C        Helmert's elliptical term of the longitude
//
// Precision: arithmetic is 80-bit extended throughout (`ext`). The inverse keeps the
// coordinates in radians, a, f, q and p extended and rounds every other quantity to a
// double when it is stored; the direct solution keeps only a, f and the distance
// extended. Every `double` below is such a stored quantity: each expression is written
// so that its first operation is extended, and the assignment rounds.
//
// Sines, cosines and arctangents whose results are stored as doubles are taken of
// double arguments in double precision: the C library's 80-bit routines are software
// and cost up to ten times as much, and the stored results differ at most in their
// last bit. The sine and cosine of the extended latitudes, and the arctangents that
// become the bearings, stay extended.
#include "geo/geodesic.h"

#include <cfloat>
#include <cmath>

#include "geo/angles.h"
#include "geo/ellipsoid.h"
#include "geo/float_checks.h"

namespace brellum::geo {
namespace {

using ext = long double;
using detail::CheckedDivide;
using detail::CheckedResult;
using detail::StoreDouble;

constexpr ext kLambdaTolerance = 5e-23L;
constexpr double kSigmaTolerance = 5e-15;

// Doubles hold the arc σ to that tolerance only below 32 radians (a distance about five
// times round the earth); beyond it the test could never be met, or would be met only
// because the change vanishes in rounding, leaving a point anywhere on the earth.
constexpr double kLargestSigma = 32;
constexpr const char* kDistanceTooLong = "The point at this distance cannot be computed: the distance is too long";

// Lines of any length settle in a few dozen passes; beyond this the iteration is either
// alternating within rounding or wandering (nearly antipodal points).
constexpr int kMaxPasses = 200;

// Two successive values that differ only by rounding of the last few bits.
bool WithinRounding(double a, double b) {
  return std::fabs(a - b) <= 8 * DBL_EPSILON * std::fmax(std::fabs(a), std::fabs(b));
}

struct DistanceSeries {
  double A;
  double D;
};

// The arctangent of y/x for a result stored as a double: both rounded to doubles first.
double Atan2(double y, double x) { return std::atan2(y, x); }

// π/2 as the extended number nearest to it plus the remainder, so that π/2 − |x| is
// formed to the extended format's precision rather than to that of π/2's rounding.
constexpr ext kHalfPiHigh = 0xC90FDAA22168C235p-63L;
constexpr ext kHalfPiLow = -2.5082788063341660117786635401653785e-20L;
constexpr ext kQuarterPi = kHalfPiHigh / 2;

// The x87 instruction: correct to the extended format's last bit or so while no
// reduction is needed (|x| ≤ π/4), and a fraction of the cost of the C library's
// software routines for 80-bit arguments. It reduces larger angles with a 66-bit π,
// which costs the cosine near π/2 1,222 units in its last place at 89.999°.
void SinCosInstruction(ext x, ext& sinX, ext& cosX) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("fsincos" : "=t"(cosX), "=u"(sinX) : "0"(x));
#else
  sinX = std::sin(x);
  cosX = std::cos(x);
#endif
}

// Sine and cosine of an extended angle. For π/4 < |x| ≤ 3π/4 (latitudes near the poles
// among them) they are taken of the complement y = π/2 − |x|, which is exact (Sterbenz)
// before π/2's remainder is added, so the instruction needs no reduction of its own:
// over every latitude in steps of 0.0001° both stay within one unit in the last place
// of the extended format of the C library's software routines. Larger angles, which no
// latitude reaches, keep the instruction's own reduction.
void SinCosExtended(ext x, ext& sinX, ext& cosX) {
  const ext magnitude = std::fabs(x);
  if (magnitude <= kQuarterPi || magnitude > 3 * kQuarterPi) {
    SinCosInstruction(x, sinX, cosX);
    return;
  }
  ext sinY, cosY;
  SinCosInstruction((kHalfPiHigh - magnitude) + kHalfPiLow, sinY, cosY);
  sinX = std::copysign(cosY, x);
  cosX = sinY;
}

// r·tan φ for an extended latitude φ (radians), rounded to a double. A latitude's
// cosine is never negative, but 90° in extended radians lies a little beyond π/2, where
// the cosine comes out as −2.5e−20: a pole would turn into the opposite pole.
double ReducedLatitudeTangent(double r, ext phi) {
  ext sinPhi, cosPhi;
  SinCosExtended(phi, sinPhi, cosPhi);
  return StoreDouble(CheckedDivide(r * sinPhi, std::fabs(cosPhi)));
}

DistanceSeries SeriesTerms(double r, double c2a) {
  double x = std::sqrt((1 / (static_cast<ext>(r) * r) - 1) * c2a + 1) + 1;
  x = (static_cast<ext>(x) - 2) / x;
  const double A = (static_cast<ext>(x) * x / 4 + 1) / (1 - static_cast<ext>(x));
  const double D = (0.375L * x * x - 1) * x;
  return {A, D};
}

}  // namespace

void GeoInverse(tGeodesic& g) {
  if (g.P1.Lat == g.P2.Lat && g.P1.Lon == g.P2.Lon) {
    g.Az12 = 0;
    g.Az21 = 180;
    g.Dist = 0;
    return;
  }
  const auto [a, f] = GetEllipsoidShape(g.Ellipsoid);
  const ext phi1 = g.P1.Lat * kDegToRad;
  const ext lam1 = g.P1.Lon * kDegToRad;
  const ext phi2 = g.P2.Lat * kDegToRad;
  const ext lam2 = g.P2.Lon * kDegToRad;

  const double r = 1 - f;
  const double t1 = ReducedLatitudeTangent(r, phi1);
  const double t2 = ReducedLatitudeTangent(r, phi2);
  const double c1 = 1 / std::sqrt(static_cast<ext>(t1) * t1 + 1);
  const double s1 = static_cast<ext>(c1) * t1;
  const double c2 = 1 / std::sqrt(static_cast<ext>(t2) * t2 + 1);
  const double k = static_cast<ext>(c1) * c2;
  const ext q = static_cast<ext>(k) * t2;
  const ext p = q * t1;

  double lambda = lam2 - lam1;
  double sl, cl, u, v, ss, cs, sigma, sa, c2a, m, e;
  for (int pass = 1;; ++pass) {
    sl = std::sin(lambda);
    cl = std::cos(lambda);
    u = static_cast<ext>(c2) * sl;
    v = q - static_cast<ext>(s1) * c2 * cl;
    ss = std::sqrt(static_cast<ext>(u) * u + static_cast<ext>(v) * v);
    cs = static_cast<ext>(k) * cl + p;
    sigma = std::atan2(ss, cs);
    sa = CheckedDivide(static_cast<ext>(k) * sl, ss);
    c2a = -static_cast<ext>(sa) * sa + 1;
    m = 2 * p;
    if (c2a > 0) m = static_cast<ext>(cs) - 2 * p / c2a;
    e = 2 * static_cast<ext>(m) * m - 1;
    const double C = ((4 - 3 * static_cast<ext>(c2a)) * f + 4) * c2a * f / 16;
    const double lambdaOld = lambda;
    const double w = ((static_cast<ext>(e) * cs * C + m) * ss * C + sigma) * sa;
    lambda = CheckedResult(((1 - static_cast<ext>(C)) * w * f + lam2) - lam1);
    if (std::fabs(static_cast<ext>(lambdaOld) - lambda) <= kLambdaTolerance) break;
    if (pass == kMaxPasses) {
      if (WithinRounding(lambdaOld, lambda)) break;
      throw GeodesicError(
          "The distance between two points cannot be computed: they lie nearly opposite each other on the earth");
    }
  }

  double az12 = std::atan2(static_cast<ext>(u), static_cast<ext>(v)) * kRadToDeg;
  if (az12 < 0) az12 = az12 + 360;
  const double az21 = (std::atan2(static_cast<ext>(c1) * sl, q * cl - static_cast<ext>(s1) * c2) + kPi) * kRadToDeg;
  const auto [A, D] = SeriesTerms(r, c2a);
  const ext dist =
      ((((4 * static_cast<ext>(ss) * ss - 3) * (1 - 2 * static_cast<ext>(e)) * m * D / 6 - static_cast<ext>(e) * cs) *
            D / 4 +
        m) *
           ss * D +
       sigma) *
      A * a * r;

  g.Az12 = CheckedResult(az12);
  g.Az21 = CheckedResult(az21);
  g.Dist = CheckedResult(dist);
}

void GeoDirect(tGeodesic& g) {
  const auto [a, f] = GetEllipsoidShape(g.Ellipsoid);
  const double phi1 = g.P1.Lat * kDegToRad;
  const double lam1 = g.P1.Lon * kDegToRad;
  const double alpha1 = g.Az12 * kDegToRad;
  const ext s = g.Dist;

  const double r = 1 - f;
  const double t = StoreDouble(CheckedDivide(r * static_cast<ext>(std::sin(phi1)), std::cos(phi1)));
  const double sf = std::sin(alpha1);
  const double cf = std::cos(alpha1);
  double twoSigma1 = 0;
  if (cf != 0) twoSigma1 = 2 * std::atan2(t, cf);
  const double cu = 1 / std::sqrt(static_cast<ext>(t) * t + 1);
  const double su = static_cast<ext>(t) * cu;
  const double sa = static_cast<ext>(cu) * sf;
  const double c2a = -static_cast<ext>(sa) * sa + 1;
  const auto [A, D] = SeriesTerms(r, c2a);
  const double sigma0 = s / r / a / A;

  double sigma = StoreDouble(sigma0);
  if (std::fabs(sigma) >= kLargestSigma) throw GeodesicError(kDistanceTooLong);
  double sy, cy, m, e;
  for (int pass = 1;; ++pass) {
    sy = std::sin(sigma);
    cy = std::cos(sigma);
    m = std::cos(twoSigma1 + sigma);
    e = 2 * static_cast<ext>(m) * m - 1;
    const double sigmaOld = sigma;
    sigma = CheckedResult(
        (((4 * static_cast<ext>(sy) * sy - 3) * (2 * static_cast<ext>(e) - 1) * m * D / 6 + static_cast<ext>(e) * cy) *
             D / 4 -
         m) *
            sy * D +
        sigma0);
    if (std::fabs(static_cast<ext>(sigma) - sigmaOld) <= kSigmaTolerance) break;
    if (pass == kMaxPasses) {
      if (WithinRounding(sigmaOld, sigma)) break;
      throw GeodesicError(kDistanceTooLong);
    }
  }

  const double h = static_cast<ext>(cu) * cy * cf - static_cast<ext>(su) * sy;
  const double phi2 = Atan2(static_cast<ext>(su) * cy + static_cast<ext>(cu) * sy * cf,
                            r * std::sqrt(static_cast<ext>(sa) * sa + static_cast<ext>(h) * h));
  const double mu = Atan2(static_cast<ext>(sy) * sf, static_cast<ext>(cu) * cy - static_cast<ext>(su) * sy * cf);
  const double C = ((4 - 3 * static_cast<ext>(c2a)) * f + 4) * c2a * f / 16;
  const double lam2 = (static_cast<ext>(lam1) + mu) -
                      (1 - static_cast<ext>(C)) * f * ((static_cast<ext>(e) * cy * C + m) * sy * C + sigma) * sa;

  g.P2.Lat = CheckedResult(phi2 * kRadToDeg);
  g.P2.Lon = CheckedResult(lam2 * kRadToDeg);
}

GeodesicLine SolveLineOnWgs84(const tGeoPoint& from, const tGeoPoint& to) {
  tGeodesic g;
  g.Ellipsoid = kWgs84;
  g.P1 = from;
  g.P2 = to;
  GeoInverse(g);
  return {static_cast<double>(g.Az12), static_cast<double>(g.Az21), g.Dist};
}

tGeoPoint ReachOnWgs84(const tGeoPoint& from, double bearing, long double dist) {
  tGeodesic g;
  g.Ellipsoid = kWgs84;
  g.P1 = from;
  g.Az12 = bearing;
  g.Dist = dist;
  GeoDirect(g);
  return {g.P2.Lat, g.P2.Lon, 0};
}

}  // namespace brellum::geo
