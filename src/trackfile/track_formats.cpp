#include "trackfile/track_formats.h"

#include <array>
#include <string_view>

#include "trackfile/file_head.h"
#include "trackfile/gpx_file.h"
#include "trackfile/kml_file.h"
#include "trackfile/route_file.h"
#include "trackfile/track_file.h"

namespace brellum::trackfile {
namespace {

// One format: whether a file's first bytes are of it, and its reader, which gives
// nothing when the file proves not to be of the format after all.
struct TrackFormat {
  bool (*Recognises)(std::string_view head, std::string_view file);
  std::optional<FileTracks> (*Read)(const std::string& name, const geo::StepProgress& progress);
};

// A track file is one path, its recorded segments as the file marks them.
std::optional<FileTracks> ReadTrackFileTracks(const std::string& name, const geo::StepProgress& progress) {
  std::optional<geo::Track> track = ReadTrack(name, progress);
  if (!track) return std::nullopt;
  FileTracks file;
  if (!track->Points.empty()) file.Paths.push_back({"", 0, track->Points.size()});
  file.Track = std::move(*track);
  return file;
}

template <FileTracks (*Reader)(const std::string&, const geo::StepProgress&)>
std::optional<FileTracks> ReadWhole(const std::string& name, const geo::StepProgress& progress) {
  return Reader(name, progress);
}

constexpr std::array kFormats{
    TrackFormat{[](std::string_view head, std::string_view) { return IsTrackFileHead(head); }, ReadTrackFileTracks},
    TrackFormat{[](std::string_view head, std::string_view) { return IsRouteFileHead(head); },
                ReadWhole<ReadRouteFile>},
    TrackFormat{IsGpxHead, ReadWhole<ReadGpxFile>},
    TrackFormat{IsKmlHead, ReadWhole<ReadKmlFile>},
};

// The format that recognises the file; none when no format does.
const TrackFormat* FormatOf(const std::string& name) {
  const std::string head = ReadHead(name);
  for (const TrackFormat& format : kFormats)
    if (format.Recognises(head, name)) return &format;
  return nullptr;
}

}  // namespace

std::optional<FileTracks> ReadFileTracks(const std::string& name, const geo::StepProgress& progress) {
  const TrackFormat* format = FormatOf(name);
  if (format == nullptr) return std::nullopt;
  return format->Read(name, progress);
}

bool IsTrackOrRouteFile(const std::string& name) { return FormatOf(name) != nullptr; }

}  // namespace brellum::trackfile
