// What a track, route, GPX or KML file holds: all its tracks and routes in one track,
// each of them its own recorded segment or segments (its first point of Code 1), and
// where each lies in it with its name, so that one of them can be picked out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geo/track.h"
#include "geo/work_progress.h"

namespace brellum::trackfile {

// One track or route of a file: its name ("" when it has none) and its points.
struct PathOfFile {
  std::string Name;
  std::size_t First = 0;  // index of its first point in the file's track
  std::size_t Count = 0;  // its points, at least one
};

struct FileTracks {
  geo::Track Track;               // every point of the file, Source and Datum set
  std::vector<PathOfFile> Paths;  // in the file's order; none without points
};

// The track of the paths that `selection` names: the 1-based number of one of them
// (digits only), or else the name of one or more (a path without a name has none to
// match). Error naming the file and what it holds when none matches.
geo::Track SelectedTrack(const FileTracks& file, std::string_view selection);

// Appends a piece of a name as a reader meets it; a name is kept to its first 1 KiB, cut
// between UTF-8 characters, so that a file of one endless name costs no memory.
void AppendToName(std::string& name, std::string_view piece);

// Collects the points of a file as its reader meets them.
class FileTracksBuilder {
 public:
  // `progress` hears the points added so far (of 0: the count is not known in advance).
  explicit FileTracksBuilder(geo::StepProgress progress = {}) : progress_(std::move(progress)) {}

  // A new track or route begins; the points after it are its own.
  void StartPath();
  // The next point starts a recorded segment of the path.
  void StartSegment();
  void AddPoint(long double latitude, long double longitude);
  // Names the paths started since `firstPath` (the placemark or track that holds them).
  void NamePathsFrom(std::size_t firstPath, const std::string& name);
  std::size_t PathCount() const { return paths_.size(); }
  std::size_t PointCount() const { return track_.Points.size(); }

  // The file's tracks, without the paths that got no point; Error "'<source>' holds
  // no <sought>" when no path got any.
  FileTracks Finish(const std::string& source, std::string_view datum, std::string_view sought) &&;

 private:
  geo::StepProgress progress_;
  geo::Track track_;
  std::vector<PathOfFile> paths_;
  bool segmentStarts_ = true;
};

}  // namespace brellum::trackfile
