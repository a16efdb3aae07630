// What a picture of a corridor shows, in plane metres about the track's centre (see
// local_view.h): the corridor's rings, the track's recorded segments, the track's first
// and last points, and a caption. A point whose Code is not 0 starts a new ring of the
// outline or a new segment of the track, so separate parts are never joined by a line.
// The drawing copies what it needs; the job's arrays may change afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geo/geo_types.h"
#include "picture/local_view.h"

namespace brellum {

// How the corridor was made, for the caption and the exchange file's properties.
struct CorridorDescription {
  double Width = 0;               // metres
  std::int32_t EndShape = kFlat;  // EndShapeIndex
  bool Extended = false;          // the width applied to the ends as well
  bool Merged = false;            // the merged corridor rather than the raw outline
  std::string SourceFile;         // the track file's name (UTF-8)
};

// "flat", "round", "pointed" or "none".
std::string EndShapeName(std::int32_t endShape);

// The points of a shape split where a point's Code is not 0; parts keep their order.
std::vector<std::span<const tGeoPoint>> SplitAtCodes(std::span<const tGeoPoint> points);

class CorridorDrawing {
 public:
  // `track`: the track's points (the job's TrackPoints up to LastPointIndex); `outline`:
  // the corridor's points before its terminator.
  CorridorDrawing(std::span<const tGeoPoint> track, std::span<const tGeoPoint> outline,
                  CorridorDescription description);

  const LocalProjection& Projection() const { return projection_; }
  const std::vector<PlanePath>& CorridorRings() const { return rings_; }
  const std::vector<PlanePath>& TrackSegments() const { return segments_; }
  std::optional<PlanePoint> TrackStart() const;
  std::optional<PlanePoint> TrackEnd() const;
  // Everything drawn; empty when there is nothing.
  const PlaneBox& Bounds() const { return bounds_; }
  std::size_t OutlinePointCount() const { return outlineCount_; }
  std::size_t TrackPointCount() const { return trackCount_; }
  const CorridorDescription& Description() const { return description_; }
  // "40 m round ends, extended · 1234 track points · 2470 outline points"
  std::string Caption() const;

 private:
  std::vector<PlanePath> ToPlane(std::span<const tGeoPoint> points);

  LocalProjection projection_;
  CorridorDescription description_;
  PlaneBox bounds_;  // grown by ToPlane, so made before the paths
  std::vector<PlanePath> rings_, segments_;
  std::size_t outlineCount_, trackCount_;
};

}  // namespace brellum
