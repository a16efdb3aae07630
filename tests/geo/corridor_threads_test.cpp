// The outline built on several threads is the one-thread outline bit for bit, on real
// GPS logs and on a track of a million points, with every end shape; a failing build
// raises the error that one thread raises; progress comes on the calling thread. A frame
// about many points is the same on any number of threads.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "geo/corridor_outline.h"
#include "geo/geodesic.h"
#include "geo/gnomonic_frame.h"
#include "geo/merged_corridor.h"
#include "gps_logs.h"
#include "support/flat_corridor.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

struct Ends {
  std::int32_t shape;
  bool buffer;
};
const Ends kEveryEnd[] = {{geo::kFlat, false},    {geo::kFlat, true},    {geo::kRound, false},     {geo::kRound, true},
                          {geo::kPointed, false}, {geo::kPointed, true}, {geo::kNoEndShape, false}};

geo::tEarthShape Build(const geo::tEarthShape& track, Ends ends, unsigned threads) {
  geo::CorridorBuildOptions options;
  options.threads = threads;
  return geo::BuildCorridor(track, static_cast<std::int32_t>(track.size()) - 1, ends.shape, 25, ends.buffer, options);
}

// Equal bit for bit, element by element, terminator and zero elements included.
void ExpectSameBits(const geo::tEarthShape& actual, const geo::tEarthShape& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    ASSERT_EQ(std::memcmp(&actual[i], &expected[i], sizeof(geo::tGeoPoint)), 0) << "point " << i;
}

geo::tEarthShape ReadTrackPoints(const std::string& file) {
  const std::optional<geo::Track> track = trackfile::ReadTrack(BRELLUM_TEST_DATA "/tracks/" + file);
  EXPECT_TRUE(track);
  return track ? track->Points : geo::tEarthShape{};
}

TEST(CorridorThreads, real_tracks_give_the_one_thread_outline_with_every_end) {
  for (const char* file :
       {"bike-nyc.plt", "bike-power.plt", "dg100-logger.plt", "mtk-multi.plt", "vezelay-short.plt"}) {
    const geo::tEarthShape track = ReadTrackPoints(file);
    for (const Ends ends : kEveryEnd) {
      SCOPED_TRACE(std::string(file) + " end shape " + std::to_string(ends.shape) + (ends.buffer ? " extended" : ""));
      ExpectSameBits(Build(track, ends, 3), Build(track, ends, 1));  // more threads than pieces on the short ones
    }
  }
}

TEST(CorridorThreads, million_point_track_gives_the_one_thread_outline) {
  const geo::tEarthShape track = bench::SyntheticTrack(1'000'000);
  // The ends differ only in their caps, which the real tracks try with every shape;
  // the round extended end is the largest last piece of a side walk.
  ExpectSameBits(Build(track, {geo::kRound, true}, 3), Build(track, {geo::kRound, true}, 1));
}

// The merged corridor on one thread and on two, as the .plt file holds it: the stretches'
// unions and each round of the unions of their shapes run at once on two threads.
struct MergedCase {
  const char* name;
  geo::tEarthShape track;
  double width;
};

TEST(CorridorThreads, merged_corridor_on_two_threads_is_the_one_thread_corridor) {
  const MergedCase cases[] = {{"bike-nyc.plt", ReadTrackPoints("bike-nyc.plt"), 25},
                              {"mtk-multi.plt", ReadTrackPoints("mtk-multi.plt"), 250},
                              {"walk", bench::WalkingTrack(20'000), 25},
                              {"receiver at rest", bench::RestingReceiver(5'000), 1},
                              // Boost's union of two of its stretches' shapes fails every way
                              // but part by part
                              {"receiver at rest, 200,000 fixes", bench::RestingReceiver(200'000), 1}};
  for (const MergedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const geo::CorridorChoices choices{c.width, geo::EndShape::Round, false, true};
    auto merged = [&](unsigned threads) {
      return testing::FlatCorridor(geo::BuildMergedCorridor(testing::TrackOf(c.track), choices, {}, threads));
    };
    const geo::tEarthShape one = merged(1);
    ExpectSameBits(merged(2), one);
    ExpectSameBits(merged(3), one);
  }
}

// A frame about more points than one block of its sum: the same frame on any number
// of threads, and a point too far from it refused wherever it lies.
TEST(CorridorThreads, a_frame_about_many_points_is_the_same_on_any_number_of_threads) {
  const geo::tEarthShape track = bench::WalkingTrack(200'000);
  std::vector<const geo::tGeoPoint*> points;
  for (const geo::tGeoPoint& p : track) points.push_back(&p);
  const geo::GnomonicFrame one = geo::GnomonicFrame::AboutPoints(points, 1);
  for (const unsigned threads : {2u, 3u}) {
    const geo::GnomonicFrame many = geo::GnomonicFrame::AboutPoints(points, threads);
    for (const std::size_t i : {std::size_t{0}, track.size() / 2, track.size() - 1}) {
      const geo::FramePoint a = one.Forward(track[i].Lat, track[i].Lon), b = many.Forward(track[i].Lat, track[i].Lon);
      EXPECT_EQ(std::memcmp(&a.x, &b.x, sizeof a.x), 0) << threads << " threads, point " << i;
      EXPECT_EQ(std::memcmp(&a.y, &b.y, sizeof a.y), 0) << threads << " threads, point " << i;
    }
  }
  const geo::tGeoPoint farAway{-track[150'000].Lat, track[150'000].Lon + 180, 0};
  points[150'000] = &farAway;
  EXPECT_THROW(geo::GnomonicFrame::AboutPoints(points, 2), geo::FrameRangeError);
}

// A straight track along the equator, long enough for several pieces per side walk.
geo::tEarthShape EquatorTrack(std::size_t points) {
  geo::tEarthShape track;
  for (std::size_t i = 0; i < points; ++i) track.push_back({0, static_cast<long double>(i) * 0.0001L, 0});
  return track;
}

struct Raised {
  std::string type, message;
};

Raised BuildError(const geo::tEarthShape& track, unsigned threads) {
  try {
    Build(track, {geo::kRound, true}, threads);
  } catch (const errors::Error& e) {
    return {typeid(e).name(), e.what()};
  }
  ADD_FAILURE() << "no error";
  return {};
}

TEST(CorridorThreads, the_error_raised_is_the_first_one_thread_meets) {
  constexpr std::size_t kPoints = 9000;
  // A point off the earth's numbers fails one way, a jump to the far side of the earth
  // another; whichever comes first along the ring is the error.
  const auto withFaults = [](std::size_t notANumberAt, std::size_t antipodeAt) {
    geo::tEarthShape track = EquatorTrack(kPoints);
    track[notANumberAt].Lat = NAN;
    track[antipodeAt] = {0.5L, track[antipodeAt - 1].Lon + 179.7L, 0};
    return track;
  };
  const geo::tEarthShape floatFirst = withFaults(100, 7000), geodesicFirst = withFaults(7000, 100);
  const Raised floatError = BuildError(floatFirst, 1), geodesicError = BuildError(geodesicFirst, 1);
  EXPECT_EQ(floatError.type, typeid(errors::FloatError).name());
  EXPECT_EQ(geodesicError.type, typeid(geo::GeodesicError).name());
  for (const unsigned threads : {2u, 3u, 8u}) {
    for (int run = 0; run < 5; ++run) {  // helpers may reach the later fault first
      const Raised a = BuildError(floatFirst, threads), b = BuildError(geodesicFirst, threads);
      EXPECT_EQ(a.type, floatError.type);
      EXPECT_EQ(a.message, floatError.message);
      EXPECT_EQ(b.type, geodesicError.type);
      EXPECT_EQ(b.message, geodesicError.message);
    }
  }
}

TEST(CorridorThreads, progress_comes_on_the_calling_thread_and_ends_at_all_points) {
  const geo::tEarthShape track = EquatorTrack(20000);
  std::vector<std::size_t> done;
  std::size_t all = 0;
  bool elsewhere = false;
  geo::CorridorBuildOptions options;
  options.threads = 3;
  options.progress = [&, caller = std::this_thread::get_id()](std::size_t d, std::size_t a) {
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
    done.push_back(d);
    all = a;
  };
  geo::BuildCorridor(track, 19999, geo::kFlat, 25, false, options);
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(all, 20000u);
  ASSERT_GT(done.size(), 2u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_LT(done.front(), all);
  EXPECT_EQ(done.back(), all);
}

}  // namespace
}  // namespace brellum
