// The merged corridor of tracks that go over the same ground again and again (roses,
// laps, loops, random walks, routes out and back, a receiver jumping between two fixes),
// held against constructions that share none of its code: every track point inside,
// every corner within W + 1 cm of the track, the area within 0.5 % of GEOS's buffer of
// the same track. Native only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "geo/merged_corridor.h"
#include "geo/merged_corridor_reference.h"
#include "support/grid_crossings.h"
#include "support/ring_crossings.h"
#include "support/winding.h"

namespace brellum {
namespace {

using testing::D;
using testing::FarthestCorner;
using testing::Geos;
using testing::GeosBufferArea;
using testing::GridCrossings;
using testing::LocalView;
using testing::Merged;
using testing::PointsOutside;
using testing::ReadTrackPoints;
using testing::Ring;
using testing::RingArea;
using testing::RingsOf;
using testing::SegmentGrid;
using testing::Segments;

constexpr double kPi = 3.14159265358979323846;

// The one way these tests reach the builder: the rings of the merged corridor, with
// round ends unless told.
std::vector<Ring> MergedRings(const geo::tEarthShape& track, double width, std::int32_t ends = geo::kRound) {
  return RingsOf(Merged(track, ends, width, false));
}

// GEOS's buffer has round ends; other ends agree with it where the track's ends lie
// inside the corridor of the rest of it.
void ExpectAgreesWithReference(const geo::tEarthShape& track, double width, std::int32_t ends = geo::kRound) {
  const Geos geos;
  const LocalView view(track);
  const std::vector<geo::tEarthShape> segments = Segments(track);
  std::vector<Ring> rings;
  ASSERT_NO_THROW(rings = MergedRings(track, width, ends));
  EXPECT_EQ(GridCrossings(rings), 0u) << "crossings as the file holds the corridor";
  EXPECT_EQ(PointsOutside(geos, view, rings, track), 0u) << "track points outside the corridor";
  const SegmentGrid grid(segments, width + 1);
  EXPECT_LE(FarthestCorner(grid, rings), width + 0.01) << "metres from the track";
  const double ours = RingArea(view, rings), reference = GeosBufferArea(geos, view, segments, width);
  EXPECT_NEAR(ours / reference, 1, 0.005) << ours << " m² against " << reference << " m²";
}

// Each point moved by whole degrees, so that points that repeat still repeat exactly.
geo::tEarthShape Moved(geo::tEarthShape track, long double north, long double east) {
  for (geo::tGeoPoint& p : track) {
    p.Lat += north;
    p.Lon += east;
  }
  return track;
}

// Three laps of an oval of 11 points, 400 m by 200 m, rounded as a file holds them: the
// smallest track found whose corridor Boost's union filled (1.79 times the area).
geo::tEarthShape ElevenPointLaps() {
  const geo::tGeoPoint centre{45.0L, 7.0L, 0};
  geo::tEarthShape track;
  for (int i = 0; i <= 33; ++i) {
    const double t = 2 * kPi * (i % 11) / 11;
    const geo::tGeoPoint p = geo::ReachOnWgs84(geo::ReachOnWgs84(centre, 90, 200 * std::cos(t)), 0, 100 * std::sin(t));
    track.push_back(
        {std::round(static_cast<double>(p.Lat) * 1e6) / 1e6, std::round(static_cast<double>(p.Lon) * 1e6) / 1e6, 0});
  }
  return track;
}

TEST(MergedCorridorOverTheSameGround, agrees_with_the_reference_on_the_tracks_that_once_failed) {
  const geo::tEarthShape petals = ReadTrackPoints("merge-faults/petals.plt"),
                         laps = ReadTrackPoints("merge-faults/laps.plt");
  const struct {
    const char* what;
    geo::tEarthShape track;
    std::int32_t ends = geo::kRound;
  } cases[] = {
      {"petals.plt", petals},
      // It ends where it began, inside the corridor: flat ends lie along each other there.
      {"petals.plt with flat ends", petals, geo::kFlat},
      {"petals.plt with no ends", petals, geo::kNoEndShape},
      {"laps.plt", laps},
      {"laps.plt at 15° N 9° E", Moved(laps, -30, 2)},
      {"laps.plt at 60° N 25° E", Moved(laps, 15, 18)},
      {"laps.plt at 33° S 151° E", Moved(laps, -78, 144)},
      {"an oval of 11 points lapped three times", ElevenPointLaps()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectAgreesWithReference(c.track, 25, c.ends);
  }
}

// A track that turns straight back where it heads `heading` (degrees), and the point
// 0.9 W beyond its point of return, which the cap there must hold.
struct Reversal {
  geo::tEarthShape track;
  geo::tGeoPoint beyond;
};

// From a point, 100 m along `heading`, then back past it on the same geodesic.
Reversal BackPastTheStart(double heading, double width) {
  const geo::tGeoPoint start{45.0L, 7.0L, 0};
  const geo::tGeoPoint turn = geo::ReachOnWgs84(start, heading, 100);
  const double headingThere = geo::BearingSum(geo::SolveLineOnWgs84(turn, start).Fwd, 180);
  return {{start, turn, geo::ReachOnWgs84(start, geo::BearingSum(heading, 180), 100)},
          geo::ReachOnWgs84(turn, headingThere, 0.9 * width)};
}

// From a point, 100 m along `heading`, and back to it, as a receiver jumps.
Reversal BackToTheStart(double heading, double width) {
  Reversal r = BackPastTheStart(heading, width);
  r.track[2] = r.track[0];
  return r;
}

TEST(MergedCorridorOverTheSameGround, a_track_that_turns_straight_back_has_its_cap_whichever_way_it_heads) {
  const double width = 25;
  const geo::tEarthShape fromTheFile{{45.000L, 7.0L, 0}, {45.001L, 7.0L, 0}, {44.999L, 7.0L, 0}};
  ExpectAgreesWithReference(fromTheFile, width);
  EXPECT_EQ(
      testing::WindingAround(MergedRings(fromTheFile, width)[0], geo::ReachOnWgs84(fromTheFile[1], 0, 0.9 * width)), 1);
  for (const double heading : {0.0, 90.0, 180.0, 270.0, 359.9999, 0.0001, 45.0, 225.0})
    for (const auto& make : {BackPastTheStart, BackToTheStart}) {
      const Reversal r = make(heading, width);
      SCOPED_TRACE(::testing::Message() << "heading " << heading
                                        << (make == BackToTheStart ? ", back to the start" : ""));
      ExpectAgreesWithReference(r.track, width);
      EXPECT_EQ(testing::WindingAround(MergedRings(r.track, width)[0], r.beyond), 1) << "no cap at the reversal";
    }
}

// Points every `step` degrees of longitude along a parallel.
geo::tEarthShape AlongParallel(long double lat, long double step, int points) {
  geo::tEarthShape track;
  for (int i = 0; i < points; ++i) track.push_back({lat, i * step, 0});
  return track;
}

double TrackLength(const geo::tEarthShape& track) {
  double length = 0;
  for (std::size_t i = 0; i + 1 < track.size(); ++i) {
    double metres;
    testing::Wgs84().Inverse(D(track[i].Lat), D(track[i].Lon), D(track[i + 1].Lat), D(track[i + 1].Lon), metres);
    if (track[i + 1].Code != 1) length += metres;
  }
  return length;
}

// Tracks of few points and edges of tens to thousands of kilometres: the edges are
// divided along their geodesics before their pieces are made, so the corridor neither
// fails nor puts a crossing farther than W + 1 cm from the track. Where the track does
// not come back over itself, its area is the band's, 2WL + πW², within 0.5 %.
TEST(MergedCorridorOnLongEdges, sparse_tracks_merge_with_every_corner_within_the_width) {
  constexpr double kWidth = 25;
  struct Case {
    const char* what;
    geo::tEarthShape track;
    bool band;  // a track that never comes near itself again
  };
  const Case cases[] = {
      {"237 km edges along 45 N", AlongParallel(45, 3, 8), true},
      {"58 km edges along 80 N", AlongParallel(80, 3, 8), true},
      {"6 km edges along 89 N", AlongParallel(89, 3, 8), true},
      {"an X of 1,300 km edges", {{-4.1L, -4.1L, 0}, {4.1L, 4.1L, 0}, {-4.1L, 4.1L, 1}, {4.1L, -4.1L, 0}}, false},
      {"a Z of 2,000 km edges", {{0, 0, 0}, {18, 10, 0}, {18, 0, 0}, {0, 10, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Geos geos;
    const LocalView view(c.track);
    std::vector<Ring> rings;
    ASSERT_NO_THROW(rings = MergedRings(c.track, kWidth));
    EXPECT_EQ(GridCrossings(rings), 0u) << "crossings as the file holds the corridor";
    EXPECT_EQ(PointsOutside(geos, view, rings, c.track), 0u) << "track points outside the corridor";
    const SegmentGrid grid(Segments(c.track), kWidth + 1);
    EXPECT_LE(FarthestCorner(grid, rings), kWidth + 0.01) << "metres from the track";
    if (c.band) {
      const double band = 2 * kWidth * TrackLength(c.track) + kPi * kWidth * kWidth;
      EXPECT_NEAR(RingArea(view, rings) / band, 1, 0.005);
    }
  }
}

// Random tracks from fixed seeds, drawn in metres about a point.
class TrackMaker {
 public:
  TrackMaker(std::uint32_t seed, geo::tGeoPoint centre) : random_(seed), centre_(centre) {}

  double Uniform(double low, double high) { return low + (high - low) * (random_() / 4294967296.0); }
  int Whole(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1));
  }

  geo::tGeoPoint At(double east, double north) const {
    return geo::ReachOnWgs84(geo::ReachOnWgs84(centre_, 90, east), 0, north);
  }

  // Rounded to the sixth decimal of a degree, as a track file holds it.
  static geo::tEarthShape Rounded(geo::tEarthShape track) {
    for (geo::tGeoPoint& p : track) {
      p.Lat = std::round(static_cast<long double>(p.Lat) * 1e6L) / 1e6L;
      p.Lon = std::round(static_cast<long double>(p.Lon) * 1e6L) / 1e6L;
    }
    return track;
  }

  // r = R·cos(p/q·t): loops through the centre, traced over again past t = qπ.
  geo::tEarthShape Rose() {
    const int p = Whole(2, 9), q = Whole(1, 5), points = Whole(150, 500);
    const double radius = Uniform(200, 600), turns = Uniform(0.5, 2.2) * q * kPi;
    geo::tEarthShape track;
    for (int i = 0; i <= points; ++i) {
      const double t = turns * i / points, r = radius * std::cos(p * t / q);
      track.push_back(At(r * std::cos(t), r * std::sin(t)));
    }
    return track;
  }

  // Laps of an oval, over the same points every lap.
  geo::tEarthShape Laps() {
    const double a = Uniform(100, 400), b = Uniform(50, 200), laps = Uniform(1.5, 6);
    const int perLap = Whole(40, 150);
    geo::tEarthShape track;
    for (int i = 0; i <= static_cast<int>(perLap * laps); ++i) {
      const double t = 2 * kPi * (i % perLap) / perLap;
      track.push_back(At(a * std::cos(t), b * std::sin(t)));
    }
    return track;
  }

  // A curtate cycloid: a loop at every turn of the wheel.
  geo::tEarthShape Loops() {
    const double a = Uniform(10, 60), b = Uniform(40, 150), turns = Uniform(3, 10);
    const int points = Whole(100, 500);
    geo::tEarthShape track;
    for (int i = 0; i <= points; ++i) {
      const double t = 2 * kPi * turns * i / points;
      track.push_back(At(a * t - b * std::sin(t), b * std::cos(t)));
    }
    return track;
  }

  // Steps of a random length and heading, turned back towards the start when they
  // stray too far.
  geo::tEarthShape Walk() {
    const int points = Whole(100, 400);
    const double step = Uniform(3, 40), box = Uniform(100, 500), wobble = Uniform(5, 60);
    double heading = 0, east = 0, north = 0;
    geo::tEarthShape track{At(0, 0)};
    for (int i = 0; i < points; ++i) {
      heading += Uniform(-wobble, wobble) * kPi / 180;
      east += step * std::sin(heading);
      north += step * std::cos(heading);
      if (std::hypot(east, north) > box) heading = std::atan2(-east, -north);
      track.push_back(At(east, north));
    }
    return track;
  }

  // A walk, then back over its own points, and sometimes out again.
  geo::tEarthShape OutAndBack() {
    const geo::tEarthShape out = Walk();
    geo::tEarthShape track = out;
    track.insert(track.end(), out.rbegin() + 1, out.rend());
    if (Whole(0, 1) == 1) track.insert(track.end(), out.begin() + 1, out.end());
    return track;
  }

  // A walk whose receiver, now and then, jumps back and forth between two fixes.
  geo::tEarthShape Jumps() {
    const geo::tEarthShape walk = Walk();
    geo::tEarthShape track;
    for (std::size_t i = 0; i + 1 < walk.size(); ++i) {
      track.push_back(walk[i]);
      if (Whole(0, 9) > 0) continue;
      for (int k = Whole(1, 5); k > 0; --k) {
        track.push_back(walk[i + 1]);
        track.push_back(walk[i]);
      }
    }
    track.push_back(walk.back());
    return track;
  }

 private:
  std::mt19937 random_;
  geo::tGeoPoint centre_;
};

TEST(MergedCorridorOverTheSameGround, agrees_with_the_reference_on_random_tracks_that_cross_themselves) {
  const struct {
    const char* what;
    std::function<geo::tEarthShape(TrackMaker&)> make;
  } kinds[] = {
      {"rose", &TrackMaker::Rose},
      {"laps", &TrackMaker::Laps},
      {"loops", &TrackMaker::Loops},
      {"random walk", &TrackMaker::Walk},
      {"out and back", &TrackMaker::OutAndBack},
      {"jumps between fixes", &TrackMaker::Jumps},
  };
  const geo::tGeoPoint centres[] = {{45.0L, 7.0L, 0}, {-33.9L, 151.2L, 0}, {64.1L, -21.9L, 0}};
  for (const auto& kind : kinds)
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      TrackMaker maker(seed, centres[seed % 3]);
      const double width = maker.Uniform(5, 60);
      geo::tEarthShape track = kind.make(maker);
      if (seed % 2 == 0) track = TrackMaker::Rounded(track);
      SCOPED_TRACE(::testing::Message() << kind.what << ", seed " << seed << ", " << track.size() << " points, W "
                                        << width);
      ExpectAgreesWithReference(track, width);
    }
}

}  // namespace
}  // namespace brellum
