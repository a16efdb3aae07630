// The merged corridor beside the outline builder on the same synthetic tracks of
// 10,000 to 1,000,000 points (25 m, round ends), in one run: the merged corridor's
// time over the outline's, and how each grows with the track's length.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "geo/corridor.h"
#include "geo/merged_corridor.h"
#include "synthetic_track.h"

namespace {

constexpr double kWidth = 25;  // metres

template <auto Build>
void BM_Corridor(benchmark::State& state) {
  const auto points = static_cast<std::size_t>(state.range(0));
  const brellum::tEarthShape track = brellum::bench::SyntheticTrack(points);
  for (auto _ : state) {
    brellum::tEarthShape outline = Build(track, static_cast<std::int32_t>(points - 1), brellum::kRound, kWidth, false);
    benchmark::DoNotOptimize(outline.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
  state.SetComplexityN(state.range(0));
}

// The outline builder with its default options: every core.
brellum::tEarthShape RawOutline(const brellum::tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape,
                                double width, bool bufferEnds) {
  return brellum::BuildCorridor(track, lastIndex, endShape, width, bufferEnds);
}

brellum::tEarthShape MergedOutline(const brellum::tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape,
                                   double width, bool bufferEnds) {
  return brellum::BuildMergedCorridor(track, lastIndex, endShape, width, bufferEnds);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
}

BENCHMARK(BM_Corridor<RawOutline>)->Name("RawOutline")->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_Corridor<MergedOutline>)->Name("MergedCorridor")->Apply(Sizes)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
