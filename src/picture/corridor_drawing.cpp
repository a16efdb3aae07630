/*
 * Turns a track and an optional corridor into plane shapes, and derives the names and the caption
 * shown with them. The constructor does the work: it picks one projection from all the points
 * together, then sends each ring and segment through ToPlane, which also grows the bounds. The
 * projection must therefore be set before the first conversion. The accessors and Caption only
 * read what the constructor stored.
 */
#include "picture/corridor_drawing.h"

#include "picture/number_text.h"
#include "platform/path_text.h"

namespace brellum::picture {
namespace {

// Every ring of the corridor, holes as rings of their own.
std::vector<std::span<const geo::tGeoPoint>> RingsOf(const geo::Corridor* corridor) {
  // The spans look into the corridor's own points, so they are good only while the corridor lives
  // and its rings are unchanged.
  std::vector<std::span<const geo::tGeoPoint>> rings;
  if (corridor == nullptr) return rings;
  for (const geo::CorridorPart& part : corridor->Parts) {
    rings.emplace_back(part.Outer);
    for (const geo::GeoRing& hole : part.Holes) rings.emplace_back(hole);
  }
  return rings;
}

}  // namespace

std::string EndShapeName(geo::EndShape ends) {
  switch (ends) {
    case geo::EndShape::Flat: return "flat";
    case geo::EndShape::Round: return "round";
    case geo::EndShape::Pointed: return "pointed";
    case geo::EndShape::None: return "none";
  }
  // Reached only by a value outside the enumerators listed above.
  return "none";
}

std::string SourceFileName(const geo::Track& track) {
  // By the name's text: a name need not be valid UTF-8 to be shown.
  return track.Source.substr(platform::FolderPartWithSeparator(track.Source).size());
}

std::string CorridorTitle(const geo::Track& track, const geo::Corridor& corridor) {
  return SourceFileName(track) + " corridor " + DecimalText(corridor.Choices.Width) + " m";
}

CorridorDrawing::CorridorDrawing(const geo::Track& track, const geo::Corridor* corridor)
    : sourceFile_(SourceFileName(track)), trackCount_(track.Points.size()) {
  const std::vector<std::span<const geo::tGeoPoint>> rings = RingsOf(corridor);
  std::vector<std::span<const geo::tGeoPoint>> everything = rings;
  // The track goes first because About measures longitudes from the first point it meets; with an
  // empty track that is the first ring point.
  everything.insert(everything.begin(), std::span<const geo::tGeoPoint>(track.Points));
  projection_ = LocalProjection::About(everything);
  for (const auto ring : rings) {
    rings_.push_back(ToPlane(ring));
    outlineCount_ += ring.size();
  }
  for (const auto segment : track.Segments()) segments_.push_back(ToPlane(segment));
  // Without a corridor choices_ stays empty, which is how Caption knows to give the track count
  // alone.
  if (corridor) choices_ = corridor->Choices;
}

PlanePath CorridorDrawing::ToPlane(std::span<const geo::tGeoPoint> points) {
  PlanePath path;
  path.reserve(points.size());
  for (const geo::tGeoPoint& p : points) {
    path.push_back(projection_.ToPlane(p));
    bounds_.Add(path.back());
  }
  return path;
}

std::optional<PlanePoint> CorridorDrawing::TrackStart() const {
  if (segments_.empty()) return std::nullopt;
  // Relies on every stored segment having at least one point, since front() of an empty path is
  // undefined; TrackEnd relies on the same.
  return segments_.front().front();
}

std::optional<PlanePoint> CorridorDrawing::TrackEnd() const {
  if (segments_.empty()) return std::nullopt;
  return segments_.back().back();
}

std::string CorridorDrawing::Caption() const {
  const std::string counts = std::to_string(trackCount_) + " track points";
  if (!choices_) return counts;
  std::string caption = DecimalText(choices_->Width) + " m, ";
  // Spelled out here because EndShapeName would make it read "none ends".
  caption += choices_->Ends == geo::EndShape::None ? "no end shape" : EndShapeName(choices_->Ends) + " ends";
  if (choices_->Extended) caption += ", extended";
  if (choices_->Merged) caption += ", merged";
  return caption + " \u00B7 " + counts + " \u00B7 " + std::to_string(outlineCount_) + " outline points";
}

}  // namespace brellum::picture
