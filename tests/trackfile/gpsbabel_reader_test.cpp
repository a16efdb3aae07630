// An independent reader: gpsbabel reads a corridor file that we wrote and finds the
// same points. Built for the native build only, and skipped where gpsbabel is not
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geo/merged_corridor.h"
#include "support/temp_folder.h"
#include "support/flat_corridor.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

struct LatLon {
  double lat, lon;
};

bool GpsbabelInstalled() { return std::system("command -v gpsbabel >/dev/null 2>&1") == 0; }

// The track points of `file` as gpsbabel reads them, by way of its unicsv output
// ("No,Latitude,Longitude,...").
std::vector<LatLon> ReadWithGpsbabel(const std::filesystem::path& file) {
  const std::string command = "gpsbabel -t -i ozi -f '" + file.string() + "' -o unicsv -F -";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run gpsbabel");
  std::string output;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, got);
  if (::pclose(pipe) != 0) throw std::runtime_error("gpsbabel failed:\n" + output);
  std::istringstream lines(output);
  std::string line;
  std::getline(lines, line);
  if (line.rfind("No,Latitude,Longitude", 0) != 0) throw std::runtime_error("unexpected header: " + line);
  std::vector<LatLon> points;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string number, lat, lon;
    std::getline(fields, number, ',');
    std::getline(fields, lat, ',');
    std::getline(fields, lon, ',');
    points.push_back({std::stod(lat), std::stod(lon)});
  }
  return points;
}

void ExpectSamePoints(const std::vector<LatLon>& read, const geo::tEarthShape& outline) {
  ASSERT_EQ(read.size(), geo::OutlineLength(outline));
  constexpr double kHalfLastDecimal = 0.5e-6 + 1e-12;  // degrees
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_NEAR(read[i].lat, static_cast<double>(outline[i].Lat), kHalfLastDecimal) << i;
    EXPECT_NEAR(read[i].lon, static_cast<double>(outline[i].Lon), kHalfLastDecimal) << i;
  }
}

TEST(GpsbabelReader, finds_the_points_of_a_corridor_file_that_we_wrote) {
  if (!GpsbabelInstalled()) GTEST_SKIP() << "gpsbabel is not installed";
  std::mt19937_64 random(11);
  std::uniform_real_distribution<long double> latitude(-89.9, 89.9), longitude(-179.9, 179.9);
  geo::tEarthShape outline;
  for (int i = 0; i < 2000; ++i) outline.push_back({latitude(random), longitude(random), 0});
  outline.push_back({-0.0000004L, 179.9999996L, 0});
  outline.push_back(geo::kTerminator);
  testing::TempFolder folder;
  const auto file = folder.Path() / "corridor.plt";
  trackfile::WriteCorridorFile(file.string(), outline, platform::RegionalSettings{},
                               platform::FixedClock({2024, 3, 15, 12, 0, 0, 0}));

  ExpectSamePoints(ReadWithGpsbabel(file), outline);
}

// A merged corridor of several rings: gpsbabel takes each ring's code 1 as a new track
// segment and still finds every point, in order.
TEST(GpsbabelReader, finds_every_ring_of_a_merged_corridor_file) {
  if (!GpsbabelInstalled()) GTEST_SKIP() << "gpsbabel is not installed";
  const std::optional<geo::Track> track = trackfile::ReadTrack(BRELLUM_TEST_DATA "/tracks/mtk-multi.plt");
  ASSERT_TRUE(track);
  const geo::Corridor corridor = geo::BuildMergedCorridor(*track, {25, geo::EndShape::Round, false, true});
  ASSERT_GE(corridor.Parts.size(), 2u) << "the fixture should give a corridor of several rings";
  testing::TempFolder folder;
  const auto file = folder.Path() / "merged.plt";
  trackfile::WriteCorridor(file.string(), corridor, trackfile::kWgs84Datum, platform::RegionalSettings{},
                           platform::FixedClock({2024, 3, 15, 12, 0, 0, 0}));

  ExpectSamePoints(ReadWithGpsbabel(file), testing::FlatCorridor(corridor));
}

}  // namespace
}  // namespace brellum
