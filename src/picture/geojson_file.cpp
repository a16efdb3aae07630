#include "picture/geojson_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/local_view.h"
#include "platform/file_system.h"
#include "trackfile/fixed_text.h"

namespace brellum::picture {
namespace {

using nlohmann::json;

// A position in degrees, rounded to six decimals exactly as the track file writes it.
struct Position {
  double lon, lat;
  bool operator==(const Position&) const = default;
};
using Ring = std::vector<Position>;

double SixDecimals(long double value) {
  std::string text;
  trackfile::AppendFixed(text, value, 6, 0);
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
}

std::vector<Position> Positions(std::span<const geo::tGeoPoint> points) {
  std::vector<Position> out;
  out.reserve(points.size() + 1);
  for (const geo::tGeoPoint& p : points) out.push_back({SixDecimals(p.Lon), SixDecimals(p.Lat)});
  return out;
}

// Twice the ring's area in square degrees, positive when it runs counterclockwise;
// longitudes are taken about the first one's, so a ring across 180° is measured whole.
double SignedArea(const Ring& ring) {
  double area = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double x0 = LongitudeOffset(ring[i].lon, ring[0].lon), x1 = LongitudeOffset(ring[i + 1].lon, ring[0].lon);
    area += x0 * ring[i + 1].lat - x1 * ring[i].lat;
  }
  return area;
}

// The ring closed, or nothing where no geometry can hold it.
std::optional<Ring> ClosedRing(std::span<const geo::tGeoPoint> points) {
  if (points.size() < 3) return std::nullopt;
  Ring ring = Positions(points);
  if (ring.front() != ring.back()) ring.push_back(ring.front());
  if (ring.size() < 4) return std::nullopt;
  return ring;
}

// Turns the ring to run counterclockwise, or clockwise for a hole; it keeps its start.
void Orient(Ring& ring, bool counterclockwise) {
  if ((SignedArea(ring) > 0) != counterclockwise) std::reverse(ring.begin() + 1, ring.end() - 1);
}

json RingJson(const Ring& ring) {
  json out = json::array();
  for (const Position& p : ring) out.push_back({p.lon, p.lat});
  return out;
}

json PolygonJson(const geo::CorridorPart& part) {
  std::optional<Ring> outer = ClosedRing(part.Outer);
  if (!outer) return nullptr;
  Orient(*outer, true);
  json polygon = json::array({RingJson(*outer)});
  for (const geo::GeoRing& hole : part.Holes) {
    std::optional<Ring> ring = ClosedRing(hole);
    if (!ring) continue;
    Orient(*ring, false);
    polygon.push_back(RingJson(*ring));
  }
  return polygon;
}

json CorridorGeometry(const geo::Corridor& corridor) {
  json polygons = json::array();
  for (const geo::CorridorPart& part : corridor.Parts)
    if (json polygon = PolygonJson(part); !polygon.is_null()) polygons.push_back(std::move(polygon));
  if (polygons.empty()) return nullptr;
  if (polygons.size() == 1) return {{"type", "Polygon"}, {"coordinates", polygons[0]}};
  return {{"type", "MultiPolygon"}, {"coordinates", polygons}};
}

json TrackGeometry(const geo::Track& track) {
  json lines = json::array();
  for (const auto part : track.Segments()) {
    if (part.size() < 2) continue;
    lines.push_back(RingJson(Positions(part)));
  }
  if (lines.empty()) return nullptr;
  if (lines.size() == 1) return {{"type", "LineString"}, {"coordinates", lines[0]}};
  return {{"type", "MultiLineString"}, {"coordinates", lines}};
}

}  // namespace

std::string CorridorGeoJsonText(const geo::Track& track, const geo::Corridor& corridor) {
  const std::string source = SourceFileName(track);
  const geo::CorridorChoices& choices = corridor.Choices;
  const json corridorFeature = {{"type", "Feature"},
                                {"properties",
                                 {{"kind", "corridor"},
                                  {"width", choices.Width},
                                  {"end_shape", EndShapeName(choices.Ends)},
                                  {"extended", choices.Extended},
                                  {"merged", choices.Merged},
                                  {"source_file", source}}},
                                {"geometry", CorridorGeometry(corridor)}};
  const json trackFeature = {{"type", "Feature"},
                             {"properties", {{"kind", "track"}, {"source_file", source}}},
                             {"geometry", TrackGeometry(track)}};
  const json collection = {{"type", "FeatureCollection"}, {"features", {corridorFeature, trackFeature}}};
  // A file name need not be UTF-8; bytes that are not are replaced rather than refused.
  return collection.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

void WriteCorridorGeoJson(const std::string& name, const geo::Track& track, const geo::Corridor& corridor) {
  const std::string text = CorridorGeoJsonText(track, corridor);
  platform::ReplacingFile file(platform::PathFromUtf8(name));
  file.Write(text);
  file.Commit();
}

}  // namespace brellum::picture
