// What the picture pane does at each paint, for a corridor of 1,000,000 outline points
// (the outline of a 500,000-point synthetic track): the scene at screen detail, fitted
// and zoomed in; and once per Create, making the drawing.
#include <benchmark/benchmark.h>

#include "geo/corridor_outline.h"
#include "picture/corridor_scene.h"
#include "synthetic_track.h"

namespace brellum {
namespace {

const geo::Track& BenchTrack() {
  static const geo::Track track{bench::SyntheticTrack(500'000), "WGS 84", "synthetic.plt"};
  return track;
}

const geo::Corridor& Outline() {
  static const geo::Corridor outline = geo::BuildOutline(BenchTrack().Points, {20, geo::EndShape::Round, false, false});
  return outline;
}

const picture::CorridorDrawing& Drawing() {
  static const picture::CorridorDrawing drawing(BenchTrack(), &Outline());
  return drawing;
}

void BM_MakeDrawing(benchmark::State& state) {
  Outline();  // built once, before the clock runs
  for (auto _ : state) benchmark::DoNotOptimize(picture::CorridorDrawing(BenchTrack(), &Outline()));
  state.counters["outline_points"] = static_cast<double>(Outline().PointCount());
}
BENCHMARK(BM_MakeDrawing)->Unit(benchmark::kMillisecond);

// state.range(0): the zoom factor over the fitted view.
void BM_PaneScene(benchmark::State& state) {
  picture::ViewTransform view = picture::FittedView(Drawing(), {800, 500}, picture::PictureLook{});
  view.ZoomAbout({400, 250}, static_cast<double>(state.range(0)));
  std::size_t painted = 0;
  for (auto _ : state) {
    const picture::CorridorScene scene = picture::SceneFor(Drawing(), view, picture::PathDetail::Screen);
    painted = 0;
    for (const picture::ViewPath& ring : scene.corridorRings) painted += ring.size();
    benchmark::DoNotOptimize(painted);
  }
  state.counters["outline_points"] = static_cast<double>(Outline().PointCount());
  state.counters["painted_points"] = static_cast<double>(painted);
}
BENCHMARK(BM_PaneScene)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brellum

BENCHMARK_MAIN();
