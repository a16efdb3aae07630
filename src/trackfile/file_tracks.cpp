/*
 * Gathers points into one long track and keeps, for each path, the range of points that belongs to
 * it. A reader calls StartPath and StartSegment as elements open, then AddPoint, and lastly
 * Finish, which moves the collected data out and ends the builder's use. SelectedTrack works on
 * the finished result and copies the chosen ranges into a new track.
 */
#include "trackfile/file_tracks.h"

#include <algorithm>
#include <charconv>

#include "errors/errors.h"

namespace brellum::trackfile {
namespace {

// The path numbered by `selection` (1-based), or nothing when it is not a number in range.
const PathOfFile* NumberedPath(const FileTracks& file, std::string_view selection) {
  std::size_t number = 0;
  const char* end = selection.data() + selection.size();
  const auto [stop, fault] = std::from_chars(selection.data(), end, number);
  // The whole selection must be digits: "2a" stops early and "+2" fails to parse, so both are then
  // tried as names. A number too large for size_t also lands here.
  if (selection.empty() || fault != std::errc{} || stop != end) return nullptr;
  if (number == 0 || number > file.Paths.size()) return nullptr;
  return &file.Paths[number - 1];
}

std::string HeldPathsText(const FileTracks& file) {
  std::string text;
  for (std::size_t i = 0; i < file.Paths.size(); ++i) {
    text += i == 0 ? "" : ", ";
    text += std::to_string(i + 1);
    if (!file.Paths[i].Name.empty()) text += " '" + file.Paths[i].Name + "'";
  }
  return text;
}

void AppendPath(geo::Track& track, const geo::Track& from, const PathOfFile& path) {
  const auto first = from.Points.begin() + static_cast<std::ptrdiff_t>(path.First);
  track.Points.insert(track.Points.end(), first, first + static_cast<std::ptrdiff_t>(path.Count));
}

}  // namespace

geo::Track SelectedTrack(const FileTracks& file, std::string_view selection) {
  geo::Track track;
  track.Datum = file.Track.Datum;
  track.Source = file.Track.Source;
  // Position wins over name: with three paths, "2" picks the second even if another is called "2",
  // while "7" can only match a name.
  if (const PathOfFile* numbered = NumberedPath(file, selection)) {
    AppendPath(track, file.Track, *numbered);
    return track;
  }
  for (const PathOfFile& path : file.Paths)
    if (!path.Name.empty() && path.Name == selection) AppendPath(track, file.Track, path);
  // Finish drops paths without points, so an empty result here means that no name matched.
  if (track.Points.empty())
    throw errors::Error("'" + file.Track.Source + "' holds no track or route '" + std::string(selection) +
                        "'; it holds " + HeldPathsText(file));
  return track;
}

void AppendToName(std::string& name, std::string_view piece) {
  constexpr std::size_t kLongestName = 1024;
  if (name.size() >= kLongestName) return;
  // With 1023 bytes held and a two-byte character next, room is 1; the byte after the cut is a
  // continuation byte, so the size drops to 0 and the character is left out whole.
  std::size_t size = std::min(piece.size(), kLongestName - name.size());
  // Never before a continuation byte (10xxxxxx) of a character.
  while (size < piece.size() && size > 0 && (static_cast<unsigned char>(piece[size]) & 0xC0) == 0x80) --size;
  name.append(piece.substr(0, size));
}

void FileTracksBuilder::StartPath() {
  // The path begins at the current end of the track. As points are only ever appended, First and
  // Count describe one unbroken run.
  paths_.push_back({"", track_.Points.size(), 0});
  segmentStarts_ = true;
}

void FileTracksBuilder::StartSegment() { segmentStarts_ = true; }

void FileTracksBuilder::AddPoint(long double latitude, long double longitude) {
  // A point that comes before any StartPath opens an unnamed path, which keeps the back() below
  // valid.
  if (paths_.empty()) StartPath();
  geo::tGeoPoint point;
  point.Lat = latitude;
  point.Lon = longitude;
  // StartPath and StartSegment set the same flag, so calling both before a point still marks just
  // one segment start.
  point.Code = segmentStarts_ ? 1.0 : 0.0;
  segmentStarts_ = false;
  track_.Points.push_back(point);
  ++paths_.back().Count;
  constexpr std::size_t kPointsPerReport = std::size_t{1} << 16;
  if (progress_ && track_.Points.size() % kPointsPerReport == 0) progress_(track_.Points.size(), 0);
}

void FileTracksBuilder::NamePathsFrom(std::size_t firstPath, const std::string& name) {
  for (std::size_t i = firstPath; i < paths_.size(); ++i) paths_[i].Name = name;
}

FileTracks FileTracksBuilder::Finish(const std::string& source, std::string_view datum, std::string_view sought) && {
  if (track_.Points.empty()) throw errors::Error("'" + source + "' holds no " + std::string(sought));
  FileTracks file;
  file.Track = std::move(track_);
  file.Track.Source = source;
  file.Track.Datum = datum;
  // Removing empty paths leaves the First of the others correct, because an empty path added no
  // points to the track.
  std::erase_if(paths_, [](const PathOfFile& path) { return path.Count == 0; });
  file.Paths = std::move(paths_);
  return file;
}

}  // namespace brellum::trackfile
