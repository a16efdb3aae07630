// Reading a track of 1,000,000 points and writing an outline of 2,000,000 (the size of
// a flat-ended corridor around it), through the real file system and clock; and
// reading the same track as a GPX file of about 130 MB as GPSBabel writes one (an
// elevation and a time for each point), which must take less than 2 s and 300 MB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "synthetic_track.h"
#include "trackfile/track_file.h"
#include "trackfile/track_formats.h"

namespace brellum::bench {
namespace {

constexpr std::size_t kTrackPoints = 1'000'000;

std::filesystem::path BenchFile(const char* name, const char* extension = ".plt") {
  return std::filesystem::temp_directory_path() / (std::string("brellum-bench-") + name + extension);
}

void AppendDegrees(std::string& out, long double degrees) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(degrees), std::chars_format::fixed, 9);
  out.append(text, end.ptr);
}

// The synthetic track as one GPX 1.1 track, written a block at a time.
void WriteGpx(const std::filesystem::path& file, std::size_t points) {
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"brellum bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
         "  <trk>\n    <name>synthetic</name>\n    <trkseg>\n";
  std::string block;
  for (const geo::tGeoPoint& point : SyntheticTrack(points)) {
    block += "      <trkpt lat=\"";
    AppendDegrees(block, point.Lat);
    block += "\" lon=\"";
    AppendDegrees(block, point.Lon);
    block += "\">\n        <ele>276.880</ele>\n        <time>2012-11-07T09:57:40.415Z</time>\n      </trkpt>\n";
    if (block.size() > (std::size_t{1} << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block << "    </trkseg>\n  </trk>\n</gpx>\n";
}

// The process's peak resident memory so far (MB).
double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Runs first, before the other benchmarks have grown the process: its peak_MB counter is
// then the reader's own peak, the setup's (a track of 28 MB) included.
void BM_ReadGpx(benchmark::State& state) {
  const auto file = BenchFile("read", ".gpx");
  WriteGpx(file, kTrackPoints);
  std::size_t read = 0;
  for (auto _ : state) {
    const std::optional<trackfile::FileTracks> tracks = trackfile::ReadFileTracks(file.string());
    read = tracks ? tracks->Track.Points.size() : 0;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(read));
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["peak_MB"] = PeakResidentMegabytes();
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadGpx)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteCorridor(benchmark::State& state) {
  geo::Corridor corridor{{20, geo::EndShape::Flat, false, false}, {{SyntheticTrack(kTrackPoints), {}, 0}}};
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
