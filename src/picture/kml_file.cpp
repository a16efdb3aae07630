#include "picture/kml_file.h"

#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/map_positions.h"
#include "picture/number_text.h"
#include "picture/xml_text.h"
#include "platform/file_system.h"

namespace brellum::picture {
namespace {

// KML writes colours as aabbggrr.
constexpr const char* kStyles =
    "<Style id=\"corridor\">\n"
    "<LineStyle><color>ff0000ff</color><width>2</width></LineStyle>\n"
    "<PolyStyle><color>400000ff</color></PolyStyle>\n"
    "</Style>\n"
    "<Style id=\"track\">\n"
    "<LineStyle><color>ff202020</color><width>2</width></LineStyle>\n"
    "</Style>\n";

std::string Coordinates(const MapLine& line) {
  std::string text = "<coordinates>";
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) text += ' ';
    AppendDecimals(text, line[i].lon, 6);
    text += ',';
    AppendDecimals(text, line[i].lat, 6);
  }
  return text + "</coordinates>";
}

std::string Boundary(const char* side, const MapLine& ring) {
  return std::string("<") + side + "><LinearRing>" + Coordinates(ring) + "</LinearRing></" + side + ">\n";
}

std::vector<std::string> Polygons(const geo::Corridor& area) {
  std::vector<std::string> polygons;
  for (const MapPolygon& rings : AreaPolygons(area)) {
    std::string polygon = "<Polygon><tessellate>1</tessellate>\n" + Boundary("outerBoundaryIs", rings.front());
    for (std::size_t i = 1; i < rings.size(); ++i) polygon += Boundary("innerBoundaryIs", rings[i]);
    polygons.push_back(polygon + "</Polygon>\n");
  }
  return polygons;
}

std::vector<std::string> LineStrings(const std::vector<MapLine>& lines) {
  std::vector<std::string> geometries;
  for (const MapLine& line : lines)
    geometries.push_back("<LineString><tessellate>1</tessellate>" + Coordinates(line) + "</LineString>\n");
  return geometries;
}

std::string Placemark(const std::string& name, const char* style, const std::vector<std::string>& geometries) {
  std::string placemark = "<Placemark>\n<name>" + EscapedXml(name) + "</name>\n<styleUrl>#" + style + "</styleUrl>\n";
  if (geometries.size() > 1) placemark += "<MultiGeometry>\n";
  for (const std::string& geometry : geometries) placemark += geometry;
  if (geometries.size() > 1) placemark += "</MultiGeometry>\n";
  return placemark + "</Placemark>\n";
}

}  // namespace

std::string CorridorKmlText(const geo::Track& track, const geo::Corridor& corridor, const geo::Corridor* coveredArea) {
  const std::string title = CorridorTitle(track, corridor);
  const geo::Corridor* area = corridor.Choices.Merged ? &corridor : coveredArea;
  std::string kml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>" +
      EscapedXml(title) + "</name>\n" + kStyles;
  if (area != nullptr) kml += Placemark(title, "corridor", Polygons(*area));
  if (!corridor.Choices.Merged) kml += Placemark(title + " outline", "corridor", LineStrings(RingLines(corridor)));
  return kml + Placemark(SourceFileName(track), "track", LineStrings(CutTrackLines(track))) + "</Document>\n</kml>\n";
}

void WriteCorridorKml(const std::string& name, const geo::Track& track, const geo::Corridor& corridor,
                      const geo::Corridor* coveredArea) {
  platform::ReplacingFile file(platform::PathFromUtf8(name));
  file.Write(CorridorKmlText(track, corridor, coveredArea));
  file.Commit();
}

}  // namespace brellum::picture
