#include "geo/merged_corridor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <thread>
#include <utility>

#include "geo/corridor_outline.h"
#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "geo/gnomonic_frame.h"
#include "support/flat_corridor.h"
#include "support/ring_crossings.h"
#include "support/winding.h"

namespace brellum {
namespace {

using testing::FlatCorridor;
using testing::Ring;
using testing::RingCrossings;
using testing::RingsOf;
using testing::TrackOf;
using testing::WindingAround;

// On the calling thread alone: the suite runs in the 32-bit release's emulated run too,
// which keeps to one thread (scripts/build-windows); two threads are held to one in
// corridor_threads_test.
geo::tEarthShape Merged(const geo::tEarthShape& track, double width, std::int32_t shape = geo::kRound,
                        bool buffer = false) {
  return FlatCorridor(
      geo::BuildMergedCorridor(TrackOf(track), {width, geo::EndShapeOfIndex(shape), buffer, true}, {}, 1));
}

// A track from `start` along the bearings given, one point every `step` metres.
geo::tEarthShape Walk(geo::tGeoPoint start, const std::vector<double>& bearings, double step) {
  geo::tEarthShape track{start};
  for (double b : bearings) track.push_back(geo::ReachOnWgs84(track.back(), b, step));
  return track;
}

// A track along a geodesic: `points` points `step` metres apart, leaving at `bearing`.
geo::tEarthShape Straight(geo::tGeoPoint start, double bearing, double step, int points) {
  geo::tEarthShape track{start};
  for (int i = 1; i < points; ++i) {
    track.push_back(geo::ReachOnWgs84(track.back(), bearing, step));
    bearing = geo::BearingSum(geo::SolveLineOnWgs84(track.back(), track[track.size() - 2]).Fwd, 180);
  }
  return track;
}

std::vector<double> Repeat(double bearing, int count) {
  return std::vector<double>(static_cast<std::size_t>(count), bearing);
}

// A circle of `points` points and `radius` metres around `centre`, walked anticlockwise.
geo::tEarthShape Circle(const geo::tGeoPoint& centre, double radius, int points) {
  geo::tEarthShape track;
  for (int i = 0; i <= points; ++i) track.push_back(geo::ReachOnWgs84(centre, -360.0 * i / points, radius));
  return track;
}

std::set<std::pair<long double, long double>> PointSet(const geo::tEarthShape& outline) {
  std::set<std::pair<long double, long double>> points;
  for (std::size_t i = 0; i < geo::OutlineLength(outline); ++i) points.insert({outline[i].Lat, outline[i].Lon});
  return points;
}

// Whether p lies inside the rings by the nonzero rule.
bool Inside(const std::vector<Ring>& rings, const geo::tGeoPoint& p) {
  int winding = 0;
  for (const Ring& ring : rings) winding += WindingAround(ring, p);
  return winding != 0;
}

// Sound: rings that cross neither themselves nor each other, around every point of
// each segment that has a direction.
void ExpectSound(const geo::tEarthShape& outline, const geo::tEarthShape& pointsInside) {
  const std::vector<Ring> rings = RingsOf(outline);
  ASSERT_FALSE(rings.empty());
  EXPECT_EQ(RingCrossings(rings).Count(), 0u);
  for (const geo::tGeoPoint& p : pointsInside) EXPECT_TRUE(Inside(rings, p)) << p.Lat << " " << p.Lon;
  for (const Ring& ring : rings)
    for (std::size_t i = 1; i < ring.size(); ++i)
      ASSERT_LT(std::fabs(static_cast<double>(ring[i].Lon - ring[i - 1].Lon)), 180);
}

const geo::tEarthShape kTwoPoints{{48.2L, 16.3L, 0}, {48.21L, 16.32L, 0}};

// Far north and wide, the corners of ends pushed out lie metres beyond W of the track
// pushed out, where the end heading, taken on from the end point, strays from square.
TEST(MergedCorridor, a_single_edge_has_exactly_the_builders_points) {
  const geo::tEarthShape farNorth{{80.0L, 16.3L, 0}, {80.01L, 16.4L, 0}};
  for (const auto& [track, width] : {std::pair{kTwoPoints, 25.0}, std::pair{farNorth, 2000.0}})
    for (std::int32_t shape : {geo::kFlat, geo::kRound, geo::kPointed, geo::kNoEndShape})
      for (bool buffer : {false, true}) {
        SCOPED_TRACE(::testing::Message() << width << " m, shape " << shape << " buffer " << buffer);
        const geo::tEarthShape merged = Merged(track, width, shape, buffer);
        const geo::tEarthShape raw = geo::BuildCorridor(track, 1, shape, width, buffer);
        EXPECT_EQ(geo::OutlineLength(merged), geo::OutlineLength(raw));
        EXPECT_EQ(PointSet(merged), PointSet(raw));
      }
}

TEST(MergedCorridor, each_recorded_segment_has_a_ring_of_its_own) {
  geo::tEarthShape track = Walk({46.5L, 7.5L, 0}, Repeat(45, 10), 50);
  geo::tEarthShape second = Walk({46.6L, 7.6L, 1}, Repeat(135, 10), 50);
  track.insert(track.end(), second.begin(), second.end());
  const geo::tEarthShape merged = Merged(track, 25);
  const std::vector<Ring> rings = RingsOf(merged);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(merged[0].Code, 0);
  for (const Ring& ring : rings)
    EXPECT_EQ(std::count_if(ring.begin(), ring.end(), [](const geo::tGeoPoint& p) { return p.Code == 1; }),
              &ring == &rings.front() ? 0 : 1);
  ExpectSound(merged, track);
}

// A track logged along a rhumb line turns by a steady sliver of a degree at every
// point; the bands' corners at those bends lie microns apart, and the union must still
// come out sound.
TEST(MergedCorridor, slight_steady_turns_give_a_sound_corridor) {
  for (const double latitude : {20.0, 46.5, 70.0})
    for (const double bearing : {45.0, 135.0})
      for (const double step : {20.0, 200.0})
        for (const double width : {25.0, 250.0}) {
          SCOPED_TRACE(::testing::Message()
                       << latitude << "° " << bearing << "° every " << step << " m, " << width << " m wide");
          geo::tEarthShape track{{latitude, 7.5L, 0}};
          for (int i = 0; i < 300; ++i) track.push_back(geo::ReachOnWgs84(track.back(), bearing, step));
          ExpectSound(Merged(track, width), track);
        }
}

// Two recorded segments of several stretches each: the build's progress rises through
// both and reaches all points once every piece is in; then the merge counts every union
// of the stretches' shapes up to its end. All on the calling thread, with two at work.
TEST(MergedCorridor, progress_rises_through_the_segments_then_the_merge) {
  geo::tEarthShape track = Walk({46.5L, 7.5L, 0}, Repeat(45, 700), 20);
  geo::tEarthShape second = Walk({46.6L, 7.6L, 1}, Repeat(135, 700), 20);
  track.insert(track.end(), second.begin(), second.end());
  std::vector<std::size_t> building, merging;
  std::size_t buildingAll = 0, mergingAll = 0;
  bool elsewhere = false, mergedBeforeBuilt = false;
  const auto progress = [&, caller = std::this_thread::get_id()](geo::WorkStep step, std::size_t d, std::size_t a) {
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
    if (step == geo::WorkStep::Building) {
      mergedBeforeBuilt = mergedBeforeBuilt || !merging.empty();
      building.push_back(d);
      buildingAll = a;
    } else if (step == geo::WorkStep::Merging) {
      merging.push_back(d);
      mergingAll = a;
    }
  };
  geo::BuildMergedCorridor(TrackOf(track), {25, geo::EndShape::Round, false, true}, progress, 2);
  EXPECT_FALSE(elsewhere);
  EXPECT_FALSE(mergedBeforeBuilt);
  EXPECT_EQ(buildingAll, track.size());
  ASSERT_GE(building.size(), 6u);  // three stretches in each segment
  EXPECT_TRUE(std::is_sorted(building.begin(), building.end()));
  EXPECT_EQ(building.back(), buildingAll);
  EXPECT_GT(std::count_if(building.begin(), building.end(), [&](std::size_t d) { return d <= 701; }), 1)
      << "the first segment's stretches are told as they are added";
  EXPECT_EQ(mergingAll, 5u) << "one union fewer than the six stretches";
  ASSERT_GE(merging.size(), 3u);  // a round of three unions, of one, of one
  EXPECT_TRUE(std::is_sorted(merging.begin(), merging.end()));
  EXPECT_EQ(merging.back(), mergingAll);
}

// A route out and back along the same road, the way back a few metres aside and
// wavering, as a receiver logs it: even-odd and nonzero fills cover the same ground.
TEST(MergedCorridor, out_and_back_fills_alike_by_both_rules) {
  geo::tEarthShape track = Walk({47.0L, 8.0L, 0}, Repeat(80, 40), 25);
  for (int i = 0; i < 40; ++i) {
    const double aside = (i % 3) - 1;  // metres across the road
    track.push_back(geo::ReachOnWgs84(geo::ReachOnWgs84(track.back(), 260, 25), 350, aside));
  }
  const geo::tEarthShape merged = Merged(track, 25, geo::kFlat);
  const std::vector<Ring> rings = RingsOf(merged);
  ASSERT_EQ(rings.size(), 1u);
  ExpectSound(merged, track);
  std::size_t differing = 0, filled = 0;
  for (int row = 0; row < 60; ++row)
    for (int col = 0; col < 120; ++col) {
      const geo::tGeoPoint p =
          geo::ReachOnWgs84(geo::ReachOnWgs84(track.front(), 170, 40 - 80.0 * row / 59), 80, -40 + 1080.0 * col / 119);
      const int winding = WindingAround(rings[0], p);
      filled += winding != 0;
      differing += (winding != 0) != (winding % 2 != 0);
    }
  EXPECT_GT(filled, 1000u);
  EXPECT_EQ(differing, 0u);
}

TEST(MergedCorridor, a_loop_keeps_its_island_through_a_cut_of_zero_width) {
  const geo::tGeoPoint centre{51.0L, 0.5L, 0};
  const geo::tEarthShape track = Circle(centre, 1000, 120);
  const geo::tEarthShape merged = Merged(track, 250);
  const std::vector<Ring> rings = RingsOf(merged);
  ASSERT_EQ(rings.size(), 1u);
  ExpectSound(merged, track);
  EXPECT_EQ(WindingAround(rings[0], centre), 0);  // the island is no corridor
  EXPECT_EQ(WindingAround(rings[0], geo::ReachOnWgs84(centre, 30, 1000)), 1);
  // The cut is walked there and back: its two ends appear twice each.
  EXPECT_EQ(PointSet(merged).size(), rings[0].size() - 2);
}

TEST(MergedCorridor, bad_tracks_give_a_sound_corridor_or_a_clear_error) {
  const geo::tGeoPoint here{46.5L, 7.5L, 0};
  struct Case {
    const char* what;
    geo::tEarthShape track;
    double width;
    std::function<void(const geo::tEarthShape&)> expectError;  // empty: a sound corridor
  };
  auto throws = [](auto errorType) {
    return [](const geo::tEarthShape& track) { EXPECT_THROW(Merged(track, 25), decltype(errorType)); };
  };
  // A track through a pole has it inside or on the corridor's edge: refused as one round it.
  auto refusesAroundAPole = [](const geo::tEarthShape& track) {
    try {
      Merged(track, 25);
      ADD_FAILURE() << "no error";
    } catch (const geo::MergedCorridorError& e) {
      EXPECT_STREQ(e.what(), "The merged corridor would enclose a pole, which a track file cannot draw");
    }
  };
  geo::tEarthShape lonePoint = Walk(here, Repeat(0, 5), 30);
  lonePoint.push_back({46.51L, 7.51L, 1});
  const geo::tEarthShape afterLone = Walk({46.52L, 7.5L, 1}, Repeat(90, 5), 30);
  lonePoint.insert(lonePoint.end(), afterLone.begin(), afterLone.end());
  geo::tEarthShape crossing = Walk(here, Repeat(45, 10), 30);
  const geo::tEarthShape across = Walk(geo::ReachOnWgs84(here, 90, 200), Repeat(315, 10), 30);
  crossing.push_back({across[0].Lat, across[0].Lon, 1});
  crossing.insert(crossing.end(), across.begin() + 1, across.end());
  geo::tEarthShape touching = Walk(here, Repeat(0, 5), 30);
  const geo::tEarthShape onward = Walk(touching.back(), Repeat(100, 5), 30);
  touching.push_back({onward[0].Lat, onward[0].Lon, 1});
  touching.insert(touching.end(), onward.begin() + 1, onward.end());
  geo::tEarthShape wrapped = Walk({-16.8L, 179.95L, 0}, Repeat(95, 20), 500);
  for (geo::tGeoPoint& p : wrapped)
    if (p.Lon > 180) p.Lon -= 360;
  const geo::tEarthShape unwrapped = Walk({65.8L, -179.97L, 0}, Repeat(265, 20), 300);
  const geo::tEarthShape pastPole = Straight({89.9L, 0, 0}, 10, 300, 80);  // 1.9 km from the pole
  const Case cases[] = {
      {"a segment of one point", lonePoint, 25, {}},
      {"segments that cross", crossing, 25, {}},
      {"segments that touch", touching, 25, {}},
      {"over the 180th meridian, longitudes wrapped", wrapped, 250, {}},
      {"over the 180th meridian, longitudes running on", unwrapped, 250, {}},
      {"a few kilometres past the north pole", pastPole, 250, {}},
      {"a width larger than the track", Walk(here, {10, 200, 30}, 10), 5000, {}},
      {"repeated points only", {here, here, here}, 25, throws(geo::TrackShapeError(""))},
      {"a single point", {here}, 25, throws(geo::TrackShapeError(""))},
      {"no points", {}, 25, throws(geo::TrackShapeError(""))},
      {"around the pole", Circle({90, 0, 0}, 3000, 60), 25,
       [](const geo::tEarthShape& track) { EXPECT_THROW(Merged(track, 5000), geo::MergedCorridorError); }},
      {"across a quarter of the earth", {here, {-40, 120, 0}}, 25, throws(geo::FrameRangeError(""))},
      {"from the north pole itself", {{90, 0, 0}, {89.999L, 0, 0}}, 25, refusesAroundAPole},
      {"round the north pole at 89.9 N, longitudes wrapped", Circle({90, 0, 0}, 11000, 60), 25, refusesAroundAPole},
      {"through the south pole itself", {{-89.999L, 20, 0}, {-90, 0, 0}, {-89.999L, -70, 0}}, 25, refusesAroundAPole},
      {"an edge of 15 km past the pole, divided as it turns", {{89.935L, 0, 0}, {89.935L, 150, 0}}, 25, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.expectError) {
      c.expectError(c.track);
      continue;
    }
    geo::tEarthShape inside;
    for (std::size_t i = 0; i < c.track.size(); ++i) {
      const bool lone = (c.track[i].Code == 1 || i == 0) && (i + 1 == c.track.size() || c.track[i + 1].Code == 1);
      if (!lone) inside.push_back(c.track[i]);
    }
    ExpectSound(Merged(c.track, c.width), inside);
  }
}

TEST(MergedCorridor, widths_of_zero_and_below_are_refused) {
  for (double width : {0.0, -25.0, std::nan("")}) {
    SCOPED_TRACE(width);
    try {
      Merged(kTwoPoints, width);
      ADD_FAILURE() << "no error";
    } catch (const geo::MergedCorridorError& e) {
      EXPECT_STREQ(e.what(), "A merged corridor needs a width above 0 metres");
    }
  }
}

}  // namespace
}  // namespace brellum
