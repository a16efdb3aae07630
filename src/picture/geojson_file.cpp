#include "picture/geojson_file.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/map_positions.h"
#include "picture/text_output.h"

namespace brellum::picture {
namespace {

using nlohmann::json;

// The file is the text that nlohmann's compact dump gives for the document (keys in
// order, numbers at their shortest), written piece by piece rather than built as one
// tree: a tree of a million positions takes gigabytes. Each scalar and the small
// property objects are still nlohmann's own text.
std::string JsonText(const json& value) {
  // A file name need not be UTF-8; bytes that are not are replaced rather than refused.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// `items` as a JSON array, each written by `writeItem`.
template <typename Item, typename WriteItem>
void WriteArray(TextOutput& out, const std::vector<Item>& items, const WriteItem& writeItem) {
  out << '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out << ',';
    writeItem(out, items[i]);
  }
  out << ']';
}

void WritePosition(TextOutput& out, const MapPosition& p) {
  out << '[' << JsonText(p.lon) << ',' << JsonText(p.lat) << ']';
}

void WriteLine(TextOutput& out, const MapLine& line) { WriteArray(out, line, WritePosition); }

void WritePolygon(TextOutput& out, const MapPolygon& polygon) { WriteArray(out, polygon, WriteLine); }

// One geometry of `single` type, the `multi` type for several parts, null for none.
template <typename Part>
void WriteGeometry(TextOutput& out, const std::vector<Part>& parts, void (*writePart)(TextOutput&, const Part&),
                   const char* single, const char* multi) {
  if (parts.empty()) {
    out << "null";
    return;
  }
  out << "{\"coordinates\":";
  if (parts.size() == 1)
    writePart(out, parts.front());
  else
    WriteArray(out, parts, writePart);
  out << ",\"type\":" << JsonText(parts.size() == 1 ? single : multi) << '}';
}

void WriteLinesGeometry(TextOutput& out, const std::vector<MapLine>& lines) {
  WriteGeometry(out, lines, &WriteLine, "LineString", "MultiLineString");
}

json CorridorProperties(const char* layer, const geo::CorridorChoices& choices, const std::string& source) {
  return {{"layer", layer},
          {"width", choices.Width},
          {"end_shape", EndShapeName(choices.Ends)},
          {"extended", choices.Extended},
          {"merged", choices.Merged},
          {"source_file", source}};
}

// `areaPolygons` are those of the area the corridor covers, or none for no corridor
// feature. The lines are cut one feature at a time, so that only one feature's
// positions are held at once.
void WriteGeoJson(TextOutput& out, const geo::Track& track, const geo::Corridor& corridor,
                  const std::optional<std::vector<MapPolygon>>& areaPolygons) {
  const std::string source = SourceFileName(track);
  const geo::CorridorChoices& choices = corridor.Choices;
  out << "{\"features\":[";
  bool first = true;
  const auto feature = [&](const json& properties, const auto& writeGeometry) {
    out << (first ? "" : ",") << "{\"geometry\":";
    first = false;
    writeGeometry();
    out << ",\"properties\":" << JsonText(properties) << ",\"type\":\"Feature\"}";
  };
  if (areaPolygons)
    feature(CorridorProperties("corridor", choices, source),
            [&] { WriteGeometry(out, *areaPolygons, &WritePolygon, "Polygon", "MultiPolygon"); });
  if (!choices.Merged)
    feature(CorridorProperties("outline", choices, source), [&] { WriteLinesGeometry(out, RingLines(corridor)); });
  feature({{"layer", "track"}, {"source_file", source}}, [&] { WriteLinesGeometry(out, CutTrackLines(track)); });
  out << "],\"type\":\"FeatureCollection\"}\n";
}

}  // namespace

std::string CorridorGeoJsonText(const geo::Track& track, const geo::Corridor& corridor,
                                const geo::Corridor* coveredArea) {
  const auto polygons = CoveredAreaPolygons(corridor, coveredArea);
  return TextOf([&](TextOutput& out) { WriteGeoJson(out, track, corridor, polygons); });
}

void WriteCorridorGeoJson(const std::string& name, const geo::Track& track, const geo::Corridor& corridor,
                          const geo::Corridor* coveredArea) {
  const auto polygons = CoveredAreaPolygons(corridor, coveredArea);
  WriteTextFile(name, [&](TextOutput& out) { WriteGeoJson(out, track, corridor, polygons); });
}

}  // namespace brellum::picture
