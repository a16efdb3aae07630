#include "picture/geojson_file.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/map_positions.h"
#include "platform/file_system.h"

namespace brellum::picture {
namespace {

using nlohmann::json;

json RingJson(const MapLine& ring) {
  json out = json::array();
  for (const MapPosition& p : ring) out.push_back({p.lon, p.lat});
  return out;
}

json PolygonJson(const geo::CorridorPart& part) {
  const std::vector<MapLine> rings = PartRings(part);
  if (rings.empty()) return nullptr;
  json polygon = json::array();
  for (const MapLine& ring : rings) polygon.push_back(RingJson(ring));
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
  for (const MapLine& line : TrackLines(track)) lines.push_back(RingJson(line));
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
