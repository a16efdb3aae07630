// Reading a track of 1,000,000 points and writing an outline of 2,000,000 (the size of
// a flat-ended corridor around it), through the real file system and clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "synthetic_track.h"
#include "trackfile/track_file.h"

namespace brellum::bench {
namespace {

constexpr std::size_t kTrackPoints = 1'000'000;

std::filesystem::path BenchFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("brellum-bench-") + name + ".plt");
}

tEarthShape WithTerminator(tEarthShape points) {
  points.push_back(kTerminator);
  return points;
}

void BM_WriteCorridorFile(benchmark::State& state) {
  tEarthShape outline = SyntheticTrack(kTrackPoints);
  const tEarthShape back = SyntheticTrack(kTrackPoints, 7);
  outline.insert(outline.end(), back.begin(), back.end());
  outline = WithTerminator(std::move(outline));
  const auto file = BenchFile("write");
  for (auto _ : state) WriteCorridorFile(file.string(), outline, RegionalSettings{}, SystemClock());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(outline.size() - 1));
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteCorridorFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadTrackFile(benchmark::State& state) {
  const auto file = BenchFile("read");
  WriteCorridorFile(file.string(), WithTerminator(SyntheticTrack(kTrackPoints)), RegionalSettings{}, SystemClock());
  tEarthShape points(9999);
  std::int32_t lastPointIndex = 0;
  for (auto _ : state) {
    points.assign(9999, tGeoPoint{});
    ReadTrackFile(file.string(), points, lastPointIndex);
  }
  state.SetItemsProcessed(state.iterations() * (lastPointIndex + 1));
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadTrackFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brellum::bench

BENCHMARK_MAIN();
