// GeoInverse and GeoDirect side by side with GeographicLib's Inverse and Direct on the
// same short lines (10 m to 10 km), and BuildCorridor on tracks of growing length, on one
// thread and on every core.
#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo/corridor_outline.h"
#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "platform/cores.h"
#include "synthetic_track.h"

namespace {

using brellum::geo::tGeodesic;

// One test line: a start, an azimuth in degrees and a length in metres, with the end point that
// GeographicLib computes from them.
struct Line {
  double lat1, lon1, azi1, s12, lat2, lon2;
};

// The 4096 lines are built on the first call and shared from then on. Callers fetch them before
// their timed loop, so the building is not measured, and the fixed seed gives all four geodesic
// benchmarks the same input.
const std::vector<Line>& ShortLines() {
  static const std::vector<Line> lines = [] {
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> lat(-80, 80), lon(-180, 180), azi(0, 360), unit(0, 1);
    std::vector<Line> result(4096);
    for (Line& l : result) {
      // Lengths are spread evenly by ratio, not by metre, so short lines are as well represented
      // as long ones: a draw of 0 gives 10 m, 0.5 about 316 m, and close to 1 nearly 10 km. The
      // braces fix the order of the draws, left to right.
      l = {lat(random), lon(random), azi(random), 10 * std::pow(1000.0, unit(random)), 0, 0};
      wgs84.Direct(l.lat1, l.lon1, l.azi1, l.s12, l.lat2, l.lon2);
    }
    return result;
  }();
  return lines;
}

void BM_GeoInverse(benchmark::State& state) {
  const auto& lines = ShortLines();
  std::size_t i = 0;
  brellum::geo::tGeodesic g;
  g.Ellipsoid = brellum::geo::kWgs84;
  for (auto _ : state) {
    // The index wraps, so pass 4097 starts again at the first line.
    const Line& l = lines[i++ % lines.size()];
    g.P1 = {l.lat1, l.lon1, 0};
    g.P2 = {l.lat2, l.lon2, 0};
    brellum::geo::GeoInverse(g);
    // Keeps the result in use, so that the compiler cannot drop the call being timed.
    benchmark::DoNotOptimize(g.Dist);
  }
}

void BM_GeographicLibInverse(benchmark::State& state) {
  const auto& lines = ShortLines();
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  std::size_t i = 0;
  for (auto _ : state) {
    const Line& l = lines[i++ % lines.size()];
    double s12, azi1, azi2;
    // This overload yields both azimuths as well as the distance, so their cost is part of the
    // time.
    wgs84.Inverse(l.lat1, l.lon1, l.lat2, l.lon2, s12, azi1, azi2);
    benchmark::DoNotOptimize(s12);
  }
}

void BM_GeoDirect(benchmark::State& state) {
  const auto& lines = ShortLines();
  std::size_t i = 0;
  brellum::geo::tGeodesic g;
  g.Ellipsoid = brellum::geo::kWgs84;
  for (auto _ : state) {
    const Line& l = lines[i++ % lines.size()];
    g.P1 = {l.lat1, l.lon1, 0};
    g.Az12 = l.azi1;
    g.Dist = l.s12;
    brellum::geo::GeoDirect(g);
    benchmark::DoNotOptimize(g.P2.Lat);
  }
}

void BM_GeographicLibDirect(benchmark::State& state) {
  const auto& lines = ShortLines();
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  std::size_t i = 0;
  for (auto _ : state) {
    const Line& l = lines[i++ % lines.size()];
    double lat2, lon2;
    // Without an argument for the azimuth at the end, this overload computes the position alone.
    wgs84.Direct(l.lat1, l.lon1, l.azi1, l.s12, lat2, lon2);
    benchmark::DoNotOptimize(lat2);
  }
}

// Arguments: track points, threads (0: one for each core).
void BM_BuildCorridor(benchmark::State& state) {
  const auto points = static_cast<std::size_t>(state.range(0));
  const brellum::geo::tEarthShape track = brellum::bench::SyntheticTrack(points);
  brellum::geo::CorridorBuildOptions options;
  options.threads = static_cast<unsigned>(state.range(1));
  for (auto _ : state) {
    // The subtraction is unsigned, so a length of 0 would wrap; the registered lengths start at
    // 10,000 and fit 32 bits. Each pass also frees its outline inside the timing.
    brellum::geo::tEarthShape outline = brellum::geo::BuildCorridor(track, static_cast<std::int32_t>(points - 1),
                                                                    brellum::geo::kRound, 25, true, options);
    benchmark::DoNotOptimize(outline.data());
  }
  // Counts track points, not outline points, so that rates compare across lengths.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
  // Reports the actual number of cores where the argument is 0.
  state.counters["threads"] = options.threads == 0 ? brellum::platform::UsableCores() : options.threads;
}

BENCHMARK(BM_GeoInverse);
BENCHMARK(BM_GeographicLibInverse);
BENCHMARK(BM_GeoDirect);
BENCHMARK(BM_GeographicLibDirect);
// One thread and every core side by side for each length.
BENCHMARK(BM_BuildCorridor)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 0}})
    ->ArgNames({"points", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
