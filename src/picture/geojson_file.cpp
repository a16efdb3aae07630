#include "picture/geojson_file.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <vector>

#include "picture/local_view.h"
#include "platform/file_system.h"
#include "trackfile/fixed_text.h"

namespace brellum {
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
  AppendFixed(text, value, 6, 0);
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
}

std::vector<Position> Positions(std::span<const tGeoPoint> points) {
  std::vector<Position> out;
  out.reserve(points.size() + 1);
  for (const tGeoPoint& p : points) out.push_back({SixDecimals(p.Lon), SixDecimals(p.Lat)});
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

// Whether the position lies inside the ring (even-odd rule).
bool Inside(Position p, const Ring& ring) {
  bool inside = false;
  const double px = LongitudeOffset(p.lon, ring[0].lon);
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double xi = LongitudeOffset(ring[i].lon, ring[0].lon), xj = LongitudeOffset(ring[j].lon, ring[0].lon);
    const double yi = ring[i].lat, yj = ring[j].lat;
    if ((yi > p.lat) != (yj > p.lat) && px < xj + (p.lat - yj) * (xi - xj) / (yi - yj)) inside = !inside;
  }
  return inside;
}

std::vector<Ring> ClosedRings(std::span<const tGeoPoint> outline) {
  std::vector<Ring> rings;
  for (const auto part : SplitAtCodes(outline)) {
    if (part.size() < 3) continue;
    Ring ring = Positions(part);
    if (ring.front() != ring.back()) ring.push_back(ring.front());
    if (ring.size() >= 4) rings.push_back(std::move(ring));
  }
  return rings;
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

// Polygons of exterior rings and their holes: a ring inside an odd number of others is
// a hole of the innermost exterior ring around it.
json CorridorGeometry(std::span<const tGeoPoint> outline) {
  std::vector<Ring> rings = ClosedRings(outline);
  std::vector<std::vector<std::size_t>> around(rings.size());
  for (std::size_t j = 0; j < rings.size(); ++j)
    for (std::size_t i = 0; i < rings.size(); ++i)
      if (i != j && Inside(rings[j][0], rings[i])) around[j].push_back(i);
  std::vector<std::size_t> polygonOf(rings.size());
  json polygons = json::array();
  for (std::size_t j = 0; j < rings.size(); ++j) {
    if (around[j].size() % 2 != 0) continue;
    Orient(rings[j], true);
    polygonOf[j] = polygons.size();
    polygons.push_back(json::array({RingJson(rings[j])}));
  }
  for (std::size_t j = 0; j < rings.size(); ++j) {
    if (around[j].size() % 2 == 0) continue;
    Orient(rings[j], false);
    for (std::size_t i : around[j])
      if (around[i].size() + 1 == around[j].size()) polygons[polygonOf[i]].push_back(RingJson(rings[j]));
  }
  if (polygons.empty()) return nullptr;
  if (polygons.size() == 1) return {{"type", "Polygon"}, {"coordinates", polygons[0]}};
  return {{"type", "MultiPolygon"}, {"coordinates", polygons}};
}

json TrackGeometry(std::span<const tGeoPoint> track) {
  json lines = json::array();
  for (const auto part : SplitAtCodes(track)) {
    if (part.size() < 2) continue;
    lines.push_back(RingJson(Positions(part)));
  }
  if (lines.empty()) return nullptr;
  if (lines.size() == 1) return {{"type", "LineString"}, {"coordinates", lines[0]}};
  return {{"type", "MultiLineString"}, {"coordinates", lines}};
}

}  // namespace

std::string CorridorGeoJsonText(std::span<const tGeoPoint> track, std::span<const tGeoPoint> outline,
                                const CorridorDescription& description) {
  const json corridor = {{"type", "Feature"},
                         {"properties",
                          {{"kind", "corridor"},
                           {"width", description.Width},
                           {"end_shape", EndShapeName(description.EndShape)},
                           {"extended", description.Extended},
                           {"merged", description.Merged},
                           {"source_file", description.SourceFile}}},
                         {"geometry", CorridorGeometry(outline)}};
  const json trackFeature = {{"type", "Feature"},
                             {"properties", {{"kind", "track"}, {"source_file", description.SourceFile}}},
                             {"geometry", TrackGeometry(track)}};
  const json collection = {{"type", "FeatureCollection"}, {"features", {corridor, trackFeature}}};
  // A file name need not be UTF-8; bytes that are not are replaced rather than refused.
  return collection.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

void WriteCorridorGeoJson(const std::string& name, std::span<const tGeoPoint> track, std::span<const tGeoPoint> outline,
                          const CorridorDescription& description) {
  const std::string text = CorridorGeoJsonText(track, outline, description);
  ReplacingFile file(PathFromUtf8(name));
  file.Write(text);
  file.Commit();
}

}  // namespace brellum
