// The merged corridor side by side with GEOS's buffer of the same track (in a local
// flat view, round joins and ends with 18 segments a quarter circle, the 5-degree step
// of our arcs) and with the outline builder, in one run, on two kinds of GPS log: a
// walk with 1–5 m scatter at 25 m, and a receiver at rest in a 20 m square at 1 m.
// For the cloud GEOS also runs as the union of its edges' buffers, which it finds far
// faster than the buffer of the line. Cases that take minutes are registered only with
// --slow: the million-point walk, and GEOS's buffer of any cloud.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geo/corridor_outline.h"
#include "geo/merged_corridor.h"
#include "gps_logs.h"

namespace {

using brellum::geo::CorridorChoices;
using brellum::geo::EndShape;
using brellum::geo::tEarthShape;

constexpr int kQuadrantSegments = 18;  // 5 degrees a step, as the corridor's arcs

struct Log {
  const char* name;
  std::function<tEarthShape(std::size_t)> make;
  double width;
};

const Log kWalk{"Walk", [](std::size_t n) { return brellum::bench::WalkingTrack(n); }, 25};
const Log kRest{"Rest", [](std::size_t n) { return brellum::bench::RestingReceiver(n); }, 1};

CorridorChoices ChoicesFor(const Log& log, bool merged) { return {log.width, EndShape::Round, false, merged}; }

// GEOS through its C interface, the track in metres east and north of its mean point.
class GeosTrack {
 public:
  explicit GeosTrack(const tEarthShape& track) : context_(GEOS_init_r()) {
    double lat0 = 0, lon0 = 0;
    for (const auto& p : track) {
      lat0 += static_cast<double>(p.Lat) / static_cast<double>(track.size());
      lon0 += static_cast<double>(p.Lon) / static_cast<double>(track.size());
    }
    const double perDegree = brellum::bench::kMetresPerDegreeOfLatitude;
    for (const auto& p : track)
      points_.push_back({(static_cast<double>(p.Lon) - lon0) * perDegree * std::cos(lat0 * M_PI / 180),
                         (static_cast<double>(p.Lat) - lat0) * perDegree});
  }
  ~GeosTrack() { GEOS_finish_r(context_); }
  GeosTrack(const GeosTrack&) = delete;
  GeosTrack& operator=(const GeosTrack&) = delete;

  // The buffer of the whole line.
  double BufferArea(double width) const {
    GEOSGeometry* line = Line(0, points_.size());
    GEOSGeometry* buffer = GEOSBuffer_r(context_, line, width, kQuadrantSegments);
    GEOSGeom_destroy_r(context_, line);
    return AreaOf(buffer);
  }

  // The union of the buffers of its edges.
  double EdgeBuffersArea(double width) const {
    std::vector<GEOSGeometry*> pieces;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
      GEOSGeometry* edge = Line(i, i + 2);
      pieces.push_back(GEOSBuffer_r(context_, edge, width, kQuadrantSegments));
      GEOSGeom_destroy_r(context_, edge);
    }
    GEOSGeometry* all = GEOSGeom_createCollection_r(context_, GEOS_GEOMETRYCOLLECTION, pieces.data(),
                                                    static_cast<unsigned>(pieces.size()));
    GEOSGeometry* joined = GEOSUnaryUnion_r(context_, all);
    GEOSGeom_destroy_r(context_, all);
    return AreaOf(joined);
  }

 private:
  struct Xy {
    double x, y;
  };

  GEOSGeometry* Line(std::size_t first, std::size_t end) const {
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(context_, static_cast<unsigned>(end - first), 2);
    for (std::size_t i = first; i < end; ++i)
      GEOSCoordSeq_setXY_r(context_, sequence, static_cast<unsigned>(i - first), points_[i].x, points_[i].y);
    return GEOSGeom_createLineString_r(context_, sequence);
  }

  double AreaOf(GEOSGeometry* shape) const {
    double area = 0;
    GEOSArea_r(context_, shape, &area);
    GEOSGeom_destroy_r(context_, shape);
    return area;
  }

  GEOSContextHandle_t context_;
  std::vector<Xy> points_;
};

// A case's work, prepared outside the timing: it returns what it made, in points or m².
using Work = std::function<double()>;
using Prepare = std::function<Work(const tEarthShape&, const Log&)>;

Work Merged(const tEarthShape& track, const Log& log) {
  return [track = brellum::geo::Track{track, "WGS 84", "log.plt"}, choices = ChoicesFor(log, true)] {
    return static_cast<double>(brellum::geo::BuildMergedCorridor(track, choices).PointCount());
  };
}

Work Outline(const tEarthShape& track, const Log& log) {
  return [track, choices = ChoicesFor(log, false)] {
    return static_cast<double>(brellum::geo::BuildOutline(track, choices).PointCount());
  };
}

Work GeosBuffer(const tEarthShape& track, const Log& log) {
  return [geos = std::make_shared<GeosTrack>(track), width = log.width] { return geos->BufferArea(width); };
}

Work GeosEdgeBuffers(const tEarthShape& track, const Log& log) {
  return [geos = std::make_shared<GeosTrack>(track), width = log.width] { return geos->EdgeBuffersArea(width); };
}

void Register(const char* name, const Log& log, const Prepare& prepare, const std::vector<std::int64_t>& sizes) {
  for (std::int64_t size : sizes)
    benchmark::RegisterBenchmark((std::string(name) + "/" + log.name).c_str(),
                                 [&log, prepare](benchmark::State& state) {
                                   const auto points = static_cast<std::size_t>(state.range(0));
                                   const Work work = prepare(log.make(points), log);
                                   for (auto _ : state) benchmark::DoNotOptimize(work());
                                   state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
                                 })
        ->Arg(size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
}

// Takes --slow out of the arguments, telling whether it was there.
bool TakeSlowFlag(int& argc, char** argv) {
  const auto end = std::remove_if(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--slow") == 0; });
  const bool slow = end != argv + argc;
  argc = static_cast<int>(end - argv);
  return slow;
}

}  // namespace

int main(int argc, char** argv) {
  const bool slow = TakeSlowFlag(argc, argv);
  std::vector<std::int64_t> walks{10'000, 100'000};
  if (slow) walks.push_back(1'000'000);
  const std::vector<std::int64_t> clouds{2'000, 20'000, 200'000};
  for (const auto& [name, prepare] :
       {std::pair<const char*, Prepare>{"MergedCorridor", Merged}, {"GeosBuffer", GeosBuffer}, {"Outline", Outline}})
    Register(name, kWalk, prepare, walks);
  Register("MergedCorridor", kRest, Merged, clouds);
  Register("GeosEdgeBuffers", kRest, GeosEdgeBuffers, clouds);
  if (slow) Register("GeosBuffer", kRest, GeosBuffer, {2'000});
  Register("Outline", kRest, Outline, clouds);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
