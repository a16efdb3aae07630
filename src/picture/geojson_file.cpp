#include "picture/geojson_file.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/map_positions.h"
#include "platform/file_system.h"

namespace brellum::picture {
namespace {

using nlohmann::json;

json LineJson(const MapLine& line) {
  json out = json::array();
  for (const MapPosition& p : line) out.push_back({p.lon, p.lat});
  return out;
}

// One geometry of `single` type, the `multi` type for several, null for none.
json Geometry(json parts, const char* single, const char* multi) {
  if (parts.empty()) return nullptr;
  if (parts.size() == 1) return {{"type", single}, {"coordinates", std::move(parts[0])}};
  return {{"type", multi}, {"coordinates", std::move(parts)}};
}

json AreaGeometry(const geo::Corridor& area) {
  json polygons = json::array();
  for (const MapPolygon& polygon : AreaPolygons(area)) {
    json rings = json::array();
    for (const MapLine& ring : polygon) rings.push_back(LineJson(ring));
    polygons.push_back(std::move(rings));
  }
  return Geometry(std::move(polygons), "Polygon", "MultiPolygon");
}

json LinesGeometry(const std::vector<MapLine>& lines) {
  json out = json::array();
  for (const MapLine& line : lines) out.push_back(LineJson(line));
  return Geometry(std::move(out), "LineString", "MultiLineString");
}

json Feature(json properties, json geometry) {
  return {{"type", "Feature"}, {"properties", std::move(properties)}, {"geometry", std::move(geometry)}};
}

json CorridorProperties(const char* layer, const geo::CorridorChoices& choices, const std::string& source) {
  return {{"layer", layer},
          {"width", choices.Width},
          {"end_shape", EndShapeName(choices.Ends)},
          {"extended", choices.Extended},
          {"merged", choices.Merged},
          {"source_file", source}};
}

}  // namespace

std::string CorridorGeoJsonText(const geo::Track& track, const geo::Corridor& corridor,
                                const geo::Corridor* coveredArea) {
  const std::string source = SourceFileName(track);
  const geo::CorridorChoices& choices = corridor.Choices;
  const geo::Corridor* area = choices.Merged ? &corridor : coveredArea;
  json features = json::array();
  if (area != nullptr)
    features.push_back(Feature(CorridorProperties("corridor", choices, source), AreaGeometry(*area)));
  if (!choices.Merged)
    features.push_back(Feature(CorridorProperties("outline", choices, source), LinesGeometry(RingLines(corridor))));
  features.push_back(Feature({{"layer", "track"}, {"source_file", source}}, LinesGeometry(CutTrackLines(track))));
  const json collection = {{"type", "FeatureCollection"}, {"features", std::move(features)}};
  // A file name need not be UTF-8; bytes that are not are replaced rather than refused.
  return collection.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

void WriteCorridorGeoJson(const std::string& name, const geo::Track& track, const geo::Corridor& corridor,
                          const geo::Corridor* coveredArea) {
  const std::string text = CorridorGeoJsonText(track, corridor, coveredArea);
  platform::ReplacingFile file(platform::PathFromUtf8(name));
  file.Write(text);
  file.Commit();
}

}  // namespace brellum::picture
