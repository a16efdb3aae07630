// Reading a track of 1,000,000 points and writing an outline of 2,000,000 (the size of
// a flat-ended corridor around it), through the real file system and clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "synthetic_track.h"
#include "trackfile/track_file.h"

namespace brellum::bench {
namespace {

constexpr std::size_t kTrackPoints = 1'000'000;

std::filesystem::path BenchFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("brellum-bench-") + name + ".plt");
}

void BM_WriteCorridor(benchmark::State& state) {
  geo::Corridor corridor{
      {20, geo::EndShape::Flat, false, false}, {{SyntheticTrack(kTrackPoints), {}, 0}}, std::nullopt};
  const geo::tEarthShape back = SyntheticTrack(kTrackPoints, 7);
  geo::GeoRing& outline = corridor.Parts[0].Outer;
  outline.insert(outline.end(), back.begin(), back.end());
  const auto file = BenchFile("write");
  std::size_t written = 0;
  for (auto _ : state)
    written = trackfile::WriteCorridor(file.string(), corridor, trackfile::kWgs84Datum, platform::RegionalSettings{},
                                       platform::SystemClock());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(written));
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteCorridor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadTrack(benchmark::State& state) {
  const auto file = BenchFile("read");
  geo::tEarthShape points = SyntheticTrack(kTrackPoints);
  points.push_back(geo::kTerminator);
  trackfile::WriteCorridorFile(file.string(), points, platform::RegionalSettings{}, platform::SystemClock());
  std::size_t read = 0;
  for (auto _ : state) {
    const std::optional<geo::Track> track = trackfile::ReadTrack(file.string());
    read = track ? track->Points.size() : 0;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(read));
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadTrack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brellum::bench

BENCHMARK_MAIN();
