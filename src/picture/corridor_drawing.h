// What a picture of a corridor shows, in plane metres about the track's centre (see
// local_view.h): the corridor's rings (each hole a ring of its own), the track's
// recorded segments, the track's first and last points, and a caption. Separate parts
// are never joined by a line. The drawing copies what it needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geo/corridor.h"
#include "geo/track.h"
#include "picture/local_view.h"

namespace brellum::picture {

// "flat", "round", "pointed" or "none".
std::string EndShapeName(geo::EndShape ends);

// The name of the track's file without its folder.
std::string SourceFileName(const geo::Track& track);

// What the map exports call the corridor: "bike-nyc.plt corridor 25 m".
std::string CorridorTitle(const geo::Track& track, const geo::Corridor& corridor);

class CorridorDrawing {
 public:
  // `corridor` may be null: the track alone.
  CorridorDrawing(const geo::Track& track, const geo::Corridor* corridor);

  const LocalProjection& Projection() const { return projection_; }
  const std::vector<PlanePath>& CorridorRings() const { return rings_; }
  const std::vector<PlanePath>& TrackSegments() const { return segments_; }
  std::optional<PlanePoint> TrackStart() const;
  std::optional<PlanePoint> TrackEnd() const;
  // Everything drawn; empty when there is nothing.
  const PlaneBox& Bounds() const { return bounds_; }
  std::size_t OutlinePointCount() const { return outlineCount_; }
  std::size_t TrackPointCount() const { return trackCount_; }
  const std::string& SourceFile() const { return sourceFile_; }
  // "40 m round ends, extended · 1234 track points · 2470 outline points"
  std::string Caption() const;

 private:
  PlanePath ToPlane(std::span<const geo::tGeoPoint> points);

  LocalProjection projection_;
  std::optional<geo::CorridorChoices> choices_;
  std::string sourceFile_;
  PlaneBox bounds_;  // grown by ToPlane
  std::vector<PlanePath> rings_, segments_;
  std::size_t outlineCount_ = 0, trackCount_ = 0;
};

}  // namespace brellum::picture
