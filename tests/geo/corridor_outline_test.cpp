// Every outline point of the builder, in order, against a construction of its own made
// here: GeographicLib's direct and inverse solutions on WGS 84 following the outline's
// rules (side walks with their mitres and arcs, the two end caps of each shape), with
// bearing arithmetic written afresh. A point on the wrong side, an arc one step too
// long or a corner built from the wrong point shows as a position metres away.
#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geo/corridor_outline.h"
#include "geo/ellipsoid.h"
#include "geo/exact_bearing.h"

namespace brellum {
namespace {

using GeographicLib::Geodesic;

constexpr double kW = 25;  // metres
// Vincenty's solutions and GeographicLib's agree to well under a micrometre on these
// lines; a misplaced point is off by metres.
constexpr double kPositionToleranceMetres = 1e-6;
// The builder sees the exact whole-degree turns of the tracks made by TrackTurningTo;
// GeographicLib's bearings of the same lines differ from them by far less than this.
constexpr double kWholeTurnToleranceDegrees = 1e-9;

struct Point {
  double lat, lon;  // degrees
};

// A geodesic between two points: bearing at the start towards the end, bearing at the
// end back towards the start (degrees in [0, 360]), length (metres).
struct Line {
  double fwd, back, length;
};

double Fold360(double bearing) {
  if (bearing > 360) return bearing - 360;
  if (bearing < 0) return bearing + 360;
  return bearing;
}
double Sum(double a, double b) { return Fold360(a + b); }
// to − from folded into (−180, 180]; positive is a turn to the right.
double Diff(double from, double to) {
  const double d = to - from;
  if (d > 180) return d - 360;
  if (d <= -180) return d + 360;
  return d;
}

Line Inverse(Point a, Point b) {
  double length, azi1, azi2;
  Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, length, azi1, azi2);
  return {Fold360(azi1), Fold360(azi2 + 180), length};
}

Point Direct(Point from, double bearing, double metres) {
  Point to;
  Geodesic::WGS84().Direct(from.lat, from.lon, bearing, metres, to.lat, to.lon);
  return to;
}

// A turn that lies within rounding of a whole degree is that whole degree.
double WholeIfNear(double turn) {
  const double whole = std::round(turn);
  return std::fabs(turn - whole) < kWholeTurnToleranceDegrees ? whole : turn;
}

// The outline as the rules build it, with a count of what each walk placed.
class ReferenceOutline {
 public:
  ReferenceOutline(const std::vector<Point>& track, std::int32_t shape, bool extended) {
    Walk(track);
    Cap(track, shape, extended);
    std::vector<Point> reversed(track.rbegin(), track.rend());
    Walk(reversed);
    Cap(reversed, shape, extended);
  }

  std::vector<Point> points;
  int mitres[2] = {0, 0};         // per walk
  int limitedMitres[2] = {0, 0};  // per walk
  int arcPoints[2] = {0, 0};      // per walk

 private:
  void Add(Point from, double bearing, double metres) { points.push_back(Direct(from, bearing, metres)); }

  // The turn of walk `walk` at vertex v of its points p. Where the other walk sees the same
  // bend turn the same way by more than a right angle (a reversal), the first walk takes
  // it as a left turn and the second as a right turn.
  static double Turn(int walk, const std::vector<Point>& p, std::size_t v) {
    const double turn = WholeIfNear(Diff(Inverse(p[v - 1], p[v]).fwd, Inverse(p[v], p[v + 1]).fwd));
    const double other = Diff(Inverse(p[v + 1], p[v]).fwd, Inverse(p[v], p[v - 1]).fwd);
    if (std::fabs(turn) <= 90 || (turn < 0) != (other < 0)) return turn;
    return walk == 0 ? -std::fabs(turn) : std::fabs(turn);
  }

  void Walk(const std::vector<Point>& p) {
    const int walk = walks_++;
    Add(p[0], Sum(Inverse(p[0], p[1]).fwd, 90), kW);
    for (std::size_t v = 1; v < p.size(); ++v) {
      const Line in = Inverse(p[v - 1], p[v]);
      const bool last = v + 1 == p.size();
      const Line out = last ? in : Inverse(p[v], p[v + 1]);
      const double turn = last ? 0 : Turn(walk, p, v);
      if (turn > 5) {
        const double c = Sum(Sum(in.fwd, turn / 2), 90);
        const double m = std::fabs(Diff(in.back, c));
        const double limit = std::hypot(kW, std::min(in.length, out.length));
        const double sinM = std::sin(m * std::numbers::pi / 180);
        const bool limited = sinM == 0 || kW / sinM > limit;
        Add(p[v], c, limited ? limit : kW / sinM);
        ++mitres[walk];
        limitedMitres[walk] += limited ? 1 : 0;
        continue;
      }
      Add(p[v], Sum(in.fwd, 90), kW);
      if (turn > -5) continue;
      // The smallest whole k ≥ 1 with |turn + 5k| ≤ 5.
      const int k = std::max(1, static_cast<int>(std::ceil((-turn - 5) / 5)));
      for (int j = 1; j <= k; ++j) Add(p[v], Sum(in.fwd, 90 - 5.0 * j), kW);
      arcPoints[walk] += k;
    }
  }

  void Cap(const std::vector<Point>& p, std::int32_t shape, bool extended) {
    const Point e = p.back();
    const double h = Inverse(p[p.size() - 2], e).fwd;
    const double s = Sum(h, 90);
    const Point q = points.back();
    if (shape == geo::kFlat && extended) {
      const Point x1 = Direct(q, h, kW);
      points.push_back(x1);
      Add(x1, Sum(h, -90), 2 * kW);
    } else if (shape == geo::kRound) {
      const Point centre = extended ? Direct(e, h, kW) : e;
      for (int j = 1; j <= 179; ++j) Add(centre, Sum(s, -j), kW);
    } else if (shape == geo::kPointed && extended) {
      const Point x1 = Direct(q, h, kW);
      points.push_back(x1);
      Add(e, h, 2 * kW);
      Add(x1, Sum(h, -90), 2 * kW);
    } else if (shape == geo::kPointed) {
      Add(e, h, kW);
    }
  }

  int walks_ = 0;
};

std::vector<Point> Positions(const geo::tEarthShape& track) {
  std::vector<Point> points;
  for (const geo::tGeoPoint& t : track) points.push_back({static_cast<double>(t.Lat), static_cast<double>(t.Lon)});
  return points;
}

geo::tEarthShape FromLegs(Point start, const std::vector<std::pair<double, double>>& legs) {
  geo::tEarthShape track{{start.lat, start.lon, 0}};
  for (const auto& [bearing, metres] : legs) {
    start = Direct(start, bearing, metres);
    track.push_back({start.lat, start.lon, 0});
  }
  return track;
}

// Mitres and arcs on both sides: right turns of about 32.7, 104.3 and 28.9 degrees, left
// turns of 41.2, 167.9 and 8.4, and a right hairpin of 171.6 between legs of 12 m and
// 9 m, whose mitre is limited.
const geo::tEarthShape kBends =
    FromLegs({47.3, 8.5},
             {{20, 900}, {52.7, 700}, {11.5, 800}, {115.8, 600}, {307.9, 500}, {299.5, 12}, {111.1, 9}, {140, 400}});

struct TrackCase {
  std::string name;
  geo::tEarthShape track;
  std::vector<int> arcPointsPerWalk;  // empty where the case does not fix them
};

std::vector<TrackCase> Tracks() {
  // Reversals along the equator, west then east and east then west: both walks see a
  // turn of +180; the way out takes it as a left turn, with the reversal's cap.
  const geo::tEarthShape westThenEast{{0, 0.01L, 0}, {0, 0, 0}, {0, 0.005L, 0}};
  const geo::tEarthShape eastThenWest{{0, 0, 0}, {0, 0.01L, 0}, {0, 0.005L, 0}};
  // The way back turns right where the way out turns left.
  return {{"two points", {{48.2L, 16.3L, 0}, {48.21L, 16.32L, 0}}, {0, 0}},
          {"bends", kBends, {}},
          {"turn +5", testing::TrackTurningTo(95), {0, 0}},
          {"turn -5", testing::TrackTurningTo(85), {1, 0}},
          {"turn -10", testing::TrackTurningTo(80), {1, 0}},
          {"turn -15", testing::TrackTurningTo(75), {2, 0}},
          {"reversal west then east", westThenEast, {35, 0}},
          {"reversal east then west", eastThenWest, {35, 0}}};
}

struct ShapeCase {
  std::int32_t shape;
  bool extended;
};
const ShapeCase kShapes[] = {{geo::kFlat, false},       {geo::kFlat, true},       {geo::kRound, false},
                             {geo::kRound, true},       {geo::kPointed, false},   {geo::kPointed, true},
                             {geo::kNoEndShape, false}, {geo::kNoEndShape, true}, {3, true}};

double Metres(Point a, Point b) { return Inverse(a, b).length; }

TEST(CorridorOutline, every_point_lies_where_the_rules_put_it) {
  for (const TrackCase& t : Tracks()) {
    for (const ShapeCase& s : kShapes) {
      SCOPED_TRACE(::testing::Message() << t.name << ", end shape " << s.shape << (s.extended ? ", extended" : ""));
      const ReferenceOutline expected(Positions(t.track), s.shape, s.extended);
      if (!t.arcPointsPerWalk.empty()) {
        EXPECT_EQ(std::vector<int>(expected.arcPoints, expected.arcPoints + 2), t.arcPointsPerWalk);
      }
      const geo::tEarthShape outline =
          geo::BuildCorridor(t.track, static_cast<std::int32_t>(t.track.size() - 1), s.shape, kW, s.extended);
      ASSERT_EQ(geo::OutlineLength(outline), expected.points.size());
      for (std::size_t i = 0; i < expected.points.size(); ++i) {
        const Point actual{static_cast<double>(outline[i].Lat), static_cast<double>(outline[i].Lon)};
        ASSERT_LE(Metres(actual, expected.points[i]), kPositionToleranceMetres) << "point " << i << " (metres)";
      }
    }
  }
}

TEST(CorridorOutline, bends_put_mitres_and_arcs_on_both_sides) {
  const ReferenceOutline bends(Positions(kBends), geo::kFlat, false);
  for (int walk : {0, 1}) {
    EXPECT_EQ(bends.mitres[walk], walk == 0 ? 4 : 3) << "walk " << walk;
    EXPECT_EQ(bends.limitedMitres[walk], walk == 0 ? 1 : 0) << "walk " << walk;
    EXPECT_GT(bends.arcPoints[walk], 0) << "walk " << walk;
  }
}

TEST(CorridorOutline, whole_degree_turns_are_exact_for_the_builder_and_near_for_geographiclib) {
  for (const auto& [second, turn] : {std::pair{95.0, 5.0}, {85.0, -5.0}, {80.0, -10.0}, {75.0, -15.0}}) {
    const geo::tEarthShape track = testing::TrackTurningTo(second);
    const std::vector<Point> p = Positions(track);
    EXPECT_EQ(
        geo::BearingDiff(geo::SolveLineOnWgs84(track[0], track[1]).Fwd, geo::SolveLineOnWgs84(track[1], track[2]).Fwd),
        turn);
    EXPECT_NEAR(Diff(Inverse(p[0], p[1]).fwd, Inverse(p[1], p[2]).fwd), turn, kWholeTurnToleranceDegrees);
  }
}

}  // namespace
}  // namespace brellum
