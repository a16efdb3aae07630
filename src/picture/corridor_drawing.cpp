#include "picture/corridor_drawing.h"

#include <utility>

#include "picture/number_text.h"

namespace brellum {

std::string EndShapeName(std::int32_t endShape) {
  switch (endShape) {
    case kFlat: return "flat";
    case kRound: return "round";
    case kPointed: return "pointed";
    default: return "none";
  }
}

std::vector<std::span<const tGeoPoint>> SplitAtCodes(std::span<const tGeoPoint> points) {
  std::vector<std::span<const tGeoPoint>> parts;
  std::size_t first = 0;
  for (std::size_t i = 1; i <= points.size(); ++i) {
    if (i == points.size() || points[i].Code != 0) {
      parts.push_back(points.subspan(first, i - first));
      first = i;
    }
  }
  return parts;
}

CorridorDrawing::CorridorDrawing(std::span<const tGeoPoint> track, std::span<const tGeoPoint> outline,
                                 CorridorDescription description)
    : projection_(LocalProjection::About({track, outline})),
      description_(std::move(description)),
      rings_(ToPlane(outline)),
      segments_(ToPlane(track)),
      outlineCount_(outline.size()),
      trackCount_(track.size()) {}

std::vector<PlanePath> CorridorDrawing::ToPlane(std::span<const tGeoPoint> points) {
  std::vector<PlanePath> paths;
  for (const auto part : SplitAtCodes(points)) {
    PlanePath& path = paths.emplace_back();
    path.reserve(part.size());
    for (const tGeoPoint& p : part) {
      path.push_back(projection_.ToPlane(p));
      bounds_.Add(path.back());
    }
  }
  return paths;
}

std::optional<PlanePoint> CorridorDrawing::TrackStart() const {
  if (segments_.empty()) return std::nullopt;
  return segments_.front().front();
}

std::optional<PlanePoint> CorridorDrawing::TrackEnd() const {
  if (segments_.empty()) return std::nullopt;
  return segments_.back().back();
}

std::string CorridorDrawing::Caption() const {
  std::string caption = DecimalText(description_.Width) + " m, ";
  caption += description_.EndShape == kNoEndShape ? "no end shape" : EndShapeName(description_.EndShape) + " ends";
  if (description_.Extended) caption += ", extended";
  if (description_.Merged) caption += ", merged";
  caption += " \u00B7 " + std::to_string(trackCount_) + " track points \u00B7 " + std::to_string(outlineCount_) +
             " outline points";
  return caption;
}

}  // namespace brellum
