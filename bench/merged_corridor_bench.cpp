// The merged corridor beside the outline builder on the same synthetic tracks of
// 10,000 to 1,000,000 points (25 m, round ends), in one run: the merged corridor's
// time over the outline's, and how each grows with the track's length. Then the merged
// corridor of 1,000 to 10,000 separate recorded segments of two points each, 36 m long
// and scattered over a square of about 110 km (one ring each, most of them apart): how
// it grows with the number of segments and rings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "geo/corridor_outline.h"
#include "geo/merged_corridor.h"
#include "synthetic_track.h"

namespace {

constexpr brellum::geo::CorridorChoices kChoices{25, brellum::geo::EndShape::Round, false, false};  // 25 m, round ends

template <auto Build>
void BM_Corridor(benchmark::State& state) {
  const auto points = static_cast<std::size_t>(state.range(0));
  const brellum::geo::Track track{brellum::bench::SyntheticTrack(points), "WGS 84", "synthetic.plt"};
  for (auto _ : state) {
    brellum::geo::Corridor corridor = Build(track);
    benchmark::DoNotOptimize(corridor.Parts.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
  state.SetComplexityN(state.range(0));
}

// The outline builder with its default options: every core.
brellum::geo::Corridor RawOutline(const brellum::geo::Track& track) {
  return brellum::geo::BuildOutline(track.Points, kChoices);
}

brellum::geo::Corridor MergedOutline(const brellum::geo::Track& track) {
  brellum::geo::CorridorChoices merged = kChoices;
  merged.Merged = true;
  return brellum::geo::BuildMergedCorridor(track, merged);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
}

// Two-point segments at points drawn from a fixed seed, each a recorded segment.
brellum::geo::Track ScatteredSegments(std::size_t count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<long double> offset(0, 1);
  brellum::geo::Track track{{}, "WGS 84", "segments.plt"};
  for (std::size_t i = 0; i < count; ++i) {
    const long double lat = 45 + offset(random), lon = 7 + offset(random);
    track.Points.push_back({lat, lon, 1});
    track.Points.push_back({lat + 0.0003L, lon + 0.0002L, 0});
  }
  return track;
}

void BM_MergedSegments(benchmark::State& state) {
  const brellum::geo::Track track = ScatteredSegments(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    brellum::geo::Corridor corridor = MergedOutline(track);
    benchmark::DoNotOptimize(corridor.Parts.data());
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_MergedSegments)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Corridor<RawOutline>)->Name("RawOutline")->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_Corridor<MergedOutline>)->Name("MergedCorridor")->Apply(Sizes)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
