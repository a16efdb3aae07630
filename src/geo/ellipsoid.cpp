/*
 * Reads ellipsoid axes from a constant table and does the bearing arithmetic behind headings and
 * turns. Both getters fetch their row through Entry and derive the flattening with FlatteningOf,
 * so they agree on the shape for a given number. The bearing functions don't use the table, and no
 * state is kept between calls.
 */
#include "geo/ellipsoid.h"

#include <cmath>

namespace brellum::geo {
namespace {

struct CatalogueEntry {
  // Null marks a number without an entry. Entry tests this rather than the axes, which keeps a
  // zero semi-major axis out of the division in FlatteningOf.
  const char* name;
  long double a;  // semi-major axis (metres)
  long double b;  // semi-minor axis (metres)
};

// Index i holds catalogue number i; number 0 and 20 have no entry of their own.
constexpr CatalogueEntry kCatalogue[] = {
    {nullptr, 0, 0},
    {"Perfect Sphere", 6378137.0L, 6378137.0L},
    {"Airy", 6377563.396L, 6356256.909237L},
    {"Australian_National", 6378160.0L, 6356774.719195L},
    {"Bessel_1841", 6377397.155L, 6356078.962818L},
    {"Bessel_1841_Namibia", 6377483.865L, 6356165.382966L},
    {"Clarke_1866", 6378206.4L, 6356583.799999L},
    {"Clarke_1880", 6378249.145L, 6356514.86955L},
    {"Everest", 6377276.345L, 6356075.41314L},
    {"Fischer_1960_Mercury", 6378166.0L, 6356784.283607L},
    {"Fischer_1968", 6378150.0L, 6356768.337244L},
    {"GRS_1967", 6378160.0L, 6356774.516091L},
    {"GRS_1980", 6378137.0L, 6356752.31414L},
    {"Helmert_1906", 6378200.0L, 6356818.169628L},
    {"Hough", 6378270.0L, 6356794.343434L},
    {"International", 6378388.0L, 6356911.946128L},
    {"Krassovsky", 6378245.0L, 6356863.018773L},
    {"Modified_Airy", 6377340.189L, 6356034.447939L},
    {"Modified_Everest", 6377304.063L, 6356103.038993L},
    {"Modified_Fischer_1960", 6378155.0L, 6356773.320483L},
    {nullptr, 0, 0},
    {"South_American_1969", 6378160.0L, 6356774.719195L},
    {"Topex_Poseidon_Pathfinder_ITRF", 6378136.3L, 6356751.6005629376L},
    {"WGS_60", 6378165.0L, 6356783.286959L},
    {"WGS_66", 6378145.0L, 6356759.769489L},
    {"WGS_72", 6378135.0L, 6356750.520016L},
    {"WGS_84", 6378137.0L, 6356752.3142451793L},
};

const CatalogueEntry& Entry(std::int32_t index) {
  // Compared as unsigned, so every negative number takes the default too.
  const auto i = static_cast<std::uint32_t>(index);
  // The bounds test must come first, as it guards the array read. The fallback row is returned
  // unchecked, so kWgs84 must index a filled row.
  if (i >= std::size(kCatalogue) || kCatalogue[i].name == nullptr) return kCatalogue[kWgs84];
  return kCatalogue[i];
}

long double FlatteningOf(const CatalogueEntry& e) { return std::fabs(e.a - e.b) / e.a; }

}  // namespace

tGeoid GetGeoid(std::int32_t index) {
  const CatalogueEntry& e = Entry(index);
  const long double f = FlatteningOf(e);
  const long double twoF = 2 * f;
  const long double fSquared = f * f;
  // Entry never returns a row with a null name, from which a std::string could not be built.
  return {e.name, e.a, e.b, twoF - fSquared, f};
}

EllipsoidShape GetEllipsoidShape(std::int32_t index) {
  const CatalogueEntry& e = Entry(index);
  return {e.a, FlatteningOf(e)};
}

// Each step is computed in extended precision and rounded to a double when stored.
double BearingSum(double b1, double b2) {
  double s = static_cast<double>(static_cast<long double>(b1) + b2);
  // 350 + 20 gives 370, then 10. One fold is enough for bearings within 0 to 360, but 400 + 400
  // would leave 440.
  if (s > 360) s = static_cast<double>(static_cast<long double>(s) - 360);
  if (s < 0) s = static_cast<double>(static_cast<long double>(s) + 360);
  return s;
}

double BearingDiff(double from, double to) {
  double d = static_cast<double>(static_cast<long double>(to) - from);
  if (d > 180) d = static_cast<double>(static_cast<long double>(d) - 360);
  // Including −180 here makes a reversal +180 in both directions: 180 to 0 gives −180, then 180.
  // From 350 to 10, −340 becomes 20.
  if (d <= -180) d = static_cast<double>(static_cast<long double>(d) + 360);
  return d;
}

}  // namespace brellum::geo
